#include "export/sample_export.h"

#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "export/export_fixture.h"

namespace sonavel {

namespace {

std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string sndfile_info(const std::string& path) {
    std::string text;
    FILE* pipe = popen(("sndfile-info '" + path + "'").c_str(), "r");
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) text += buffer;
    if (pipe) pclose(pipe);
    return text;
}

TEST(SampleExport, WavFilesHoldTheSamplesRateUnityNoteAndLoop) {
    ProgramFolder folder;
    ExportedDump dump(folder, read_file_text(ExportFixtures + "two_banks.txt"));
    ExportResult result = dump.run(folder);
    ASSERT_EQ(result.status, ExportDone);
    EXPECT_EQ(files_in(folder.file("out")),
              (std::vector<std::string>{"01 VIOLIN.wav", "02 CELLO.wav", "03 PAD.wav",
                                        "Bank 1 STRINGS.sfz", "Bank 2 PAD_2.sfz"}));
    const struct {
        const char* file;
        int rate, frames;
        std::vector<std::pair<int, int16_t>> samples;
        uint32_t period, note, fraction, loops, loopStart, loopEnd, loopFraction;
    } cases[] = {
        // A saw of 32 samples from -8000 in steps of 500; the sustain loop 1024..2048 with half a
        // sample of fine offset; pitch -64: a quarter tone above the area's original key 48.
        {"01 VIOLIN.wav",
         36000,
         2048,
         {{0, -8000}, {1, -7500}, {31, 7500}, {2047, 7500}},
         27778,
         48,
         0x40000000,
         1,
         1024,
         2047,
         0x80000000},
        // Reversed, written as stored: the sine of 64 samples; its END loop 500..1000 of the wave.
        {"02 CELLO.wav",
         18000,
         1024,
         {{0, 0}, {16, 16000}, {48, -16000}, {1023, -1568}},
         55556,
         72,
         0,
         1,
         500,
         999,
         0},
        {"03 PAD.wav",
         9000,
         1024,
         {{0, -16000}, {1, -14000}, {1023, 14000}},
         111111,
         60,
         0,
         0,
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WavContents wav = read_wav(folder.file("out/") + c.file);
        ASSERT_TRUE(wav.opened);
        EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, c.rate);
        ASSERT_EQ(wav.samples.size(), size_t(c.frames));
        for (auto [index, value] : c.samples) EXPECT_EQ(wav.samples[index], value) << index;
        ASSERT_EQ(wav.samplerChunk.size(), c.loops ? 60u : 36u);
        EXPECT_EQ(word_at(wav.samplerChunk, 2), c.period);
        EXPECT_EQ(word_at(wav.samplerChunk, 3), c.note);
        EXPECT_EQ(word_at(wav.samplerChunk, 4), c.fraction);
        EXPECT_EQ(word_at(wav.samplerChunk, 7), c.loops);
        if (!c.loops) continue;
        EXPECT_EQ(word_at(wav.samplerChunk, 11), c.loopStart);
        EXPECT_EQ(word_at(wav.samplerChunk, 12), c.loopEnd);
        EXPECT_EQ(word_at(wav.samplerChunk, 13), c.loopFraction);
    }
    // The same as another reader shows it, with the loop end inclusive.
    EXPECT_NE(sndfile_info(folder.file("out/01 VIOLIN.wav"))
                  .find("Start :  1024  End :  2047  Fraction : 2147483648"),
              std::string::npos);
}

TEST(SampleExport, EveryBankBecomesAnSfzInstrument) {
    ProgramFolder folder;
    ExportedDump dump(folder, read_file_text(ExportFixtures + "two_banks.txt"), "TWO.FZF");
    ExportResult result = dump.run(folder);
    ASSERT_EQ(result.status, ExportDone);
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{"Bank 2 area 2 plays no stored voice; left out.",
                                        "Wrote 3 WAV files and 2 SFZ files to " +
                                            folder.file("out") + "."}));
    EXPECT_EQ(folder.read("out/Bank 1 STRINGS.sfz"),
              R"(// Bank 1 STRINGS of TWO.FZF, written by Sonavel

<global> bend_up=300 bend_down=-300

// Area 1: volume 100, outputs 1; loop start 128/256 sample later
<region> lokey=0 hikey=59 pitch_keycenter=48 lovel=1 hivel=127 lochan=1 hichan=1
offset=0 end=2047 tune=-25 loop_mode=loop_sustain loop_start=1024 loop_end=2047
volume=-2.1 ampeg_attack=0.001 ampeg_decay=0.166 ampeg_sustain=50.2 ampeg_release=0.973
sample=01 VIOLIN.wav

// Area 2: volume 127, outputs 2 3
<region> lokey=60 hikey=127 pitch_keycenter=72 lovel=64 hivel=127 lochan=2 hichan=2
offset=52 end=951 loop_mode=loop_continuous loop_start=500 loop_end=999 direction=reverse
volume=-2.1 ampeg_attack=0.008 ampeg_decay=0.63 ampeg_sustain=0 ampeg_release=0.63
sample=02 CELLO.wav
)");
    EXPECT_EQ(folder.read("out/Bank 2 PAD_2.sfz"), R"(// Bank 2 PAD_2 of TWO.FZF, written by Sonavel

<global> bend_up=300 bend_down=-300

// Area 1: volume 127, outputs none
<region> lokey=0 hikey=127 pitch_keycenter=60 lovel=1 hivel=127
loop_mode=no_loop
volume=0
sample=03 PAD.wav
)");
}

TEST(SampleExport, AVoiceDumpIsReadFromItsOwnWaveStart) {
    ProgramFolder folder;
    ExportedDump dump(folder, R"(
        kind voice
        voice 1 soundMode=471 waveStart=70000 waveEnd=70600 lowKey=30 highKey=90 origKey=62
        voice 1 pitch=512 sustainLoop=0 lastLoop=8 loopStart=70100 loopEnd=70300 voiceName="BASS"
        wave 0 600 saw 6 600
    )",
                      "BASS.FZV");
    ExportResult result = dump.run(folder);
    ASSERT_EQ(result.status, ExportDone);
    EXPECT_EQ(result.lines.front(), "The wave addresses lie past the sample data; they are read "
                                    "from the lowest wave start, 70000, on.");
    WavContents wav = read_wav(folder.file("out/01 BASS.wav"));
    ASSERT_EQ(wav.samples.size(), 600u);
    EXPECT_EQ(wav.samples[0], -600);
    EXPECT_EQ(wav.samples[599], 400);
    EXPECT_EQ(word_at(wav.samplerChunk, 3), 60u); // two semitones of pitch correction
    EXPECT_EQ(word_at(wav.samplerChunk, 11), 100u);
    EXPECT_EQ(folder.read("out/Voices.sfz"), R"(// The voices of BASS.FZV, written by Sonavel

<region> lokey=30 hikey=90 pitch_keycenter=62 lovel=1 hivel=127
transpose=2 loop_mode=loop_sustain loop_start=100 loop_end=299
volume=0
sample=01 BASS.wav
)");
}

// Three voices, each wave a saw of its own amplitude, so that each WAV file shows whose samples
// it holds; a fourth voice's addresses cannot be right.
TEST(SampleExport, AVoiceWithImpossibleAddressesMovesNoOtherVoicesSound) {
    const struct {
        const char* what;
        const char* description;
        std::vector<std::string> notes;
    } cases[] = {
        {"a full dump whose first voice starts past the sample data",
         R"(
            voices 4
            voice 1 soundMode=471 waveStart=0x7FFFFF00 waveEnd=0x7FFFFFFF voiceName="BAD"
            voice 2 soundMode=471 waveStart=0 waveEnd=512 voiceName="ONE"
            voice 3 soundMode=471 waveStart=512 waveEnd=1024 voiceName="TWO"
            voice 4 soundMode=471 waveStart=1024 waveEnd=1536 voiceName="THREE"
            wave 0 512 saw 8 1000
            wave 512 512 saw 8 2000
            wave 1024 512 saw 8 3000
        )",
         {"Voice 01 BAD has its wave outside the sample data; not exported."}},
        {"a bank dump read from its own lowest wave start, one voice far below it",
         R"(
            kind bank
            voices 4
            voice 1 soundMode=471 waveStart=40000 waveEnd=40512 voiceName="ONE"
            voice 2 soundMode=471 waveStart=40512 waveEnd=41024 voiceName="TWO"
            voice 3 soundMode=471 waveStart=41024 waveEnd=41536 voiceName="THREE"
            voice 4 soundMode=471 waveStart=5 waveEnd=70000 voiceName="BAD"
            wave 0 512 saw 8 1000
            wave 512 512 saw 8 2000
            wave 1024 512 saw 8 3000
        )",
         {"The wave addresses lie past the sample data; they are read from the lowest wave "
          "start, 40000, on.",
          "Voice 04 BAD has its wave outside the sample data; not exported."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        ExportedDump dump(folder, c.description);
        ExportResult result = dump.run(folder);
        EXPECT_EQ(result.status, ExportIncomplete);
        ASSERT_EQ(result.lines.size(), c.notes.size() + 1);
        for (size_t i = 0; i < c.notes.size(); i++) EXPECT_EQ(result.lines[i], c.notes[i]);
        const struct {
            const char* name;
            int16_t first;
        } wavs[] = {{"ONE", -1000}, {"TWO", -2000}, {"THREE", -3000}};
        for (const auto& wav : wavs) {
            SCOPED_TRACE(wav.name);
            std::string file;
            for (const PlannedWav& planned : dump.plan.wavs)
                if (planned.name.find(wav.name) != std::string::npos) file = planned.name;
            const WavContents contents = read_wav(folder.file("out/" + file));
            ASSERT_EQ(contents.samples.size(), 512u);
            EXPECT_EQ(contents.samples[0], wav.first);
        }
    }
}

TEST(SampleExport, LoopsThatCannotBePlayedAreNamedAndTheExportIsIncomplete) {
    const struct {
        const char* loops;
        const char* note;
        uint32_t wavLoops, loopStart;
    } cases[] = {
        {"sustainLoop=0 lastLoop=1 loopStart=800,100 loopEnd=200,300",
         "Voice 01 V: its sustain loop, loop 1, runs backwards; it is left out.", 1, 100},
        {"sustainLoop=1 lastLoop=1 loopStart=0,100 loopEnd=100,1200",
         "Voice 01 V: its sustain loop, loop 2, lies outside the wave; it is left out.", 0, 0},
        {"sustainLoop=0 lastLoop=2 loopStart=100,0,0 loopEnd=300,0,1001",
         "Voice 01 V: its loop end loop, loop 3, lies outside the wave; it is left out.", 1, 100},
        {"sustainLoop=12 lastLoop=8",
         "Voice 01 V: its sustain loop number, 12, names no loop; it is left out.", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loops);
        ProgramFolder folder;
        ExportedDump dump(folder, std::string("kind voice\nvoice 1 soundMode=471 waveEnd=1000 "
                                              "voiceName=\"V\" ") +
                                      c.loops + "\nwave 0 1000 saw 10\n");
        ExportResult result = dump.run(folder);
        EXPECT_EQ(result.status, ExportIncomplete);
        EXPECT_EQ(result.lines.front(), c.note);
        const WavContents wav = read_wav(folder.file("out/01 V.wav"));
        EXPECT_EQ(word_at(wav.samplerChunk, 7), c.wavLoops);
        if (c.wavLoops) {
            EXPECT_EQ(word_at(wav.samplerChunk, 11), c.loopStart);
        }
    }
}

// A newline in the dump's file name would end the SFZ file's first comment line and start a line
// of opcodes.
TEST(SampleExport, TheInstrumentsFirstLineStaysOneCommentLine) {
    ProgramFolder folder;
    ExportedDump dump(folder, "kind voice\nvoice 1 soundMode=471 waveEnd=100\nwave 0 100 saw 10\n",
                      "A\n<region> sample=X.wav\n.FZV");
    ASSERT_EQ(dump.run(folder).status, ExportDone);
    EXPECT_EQ(folder.read("out/Voices.sfz")
                  .rfind("// The voices of A_<region> sample=X.wav_.FZV, written by Sonavel\n", 0),
              0u);
}

TEST(SampleExport, ATruncatedDumpIsZeroFilledAndItsIncompleteVoicesNamed) {
    ProgramFolder folder;
    // Pool from block 1; the file ends 300 samples into the second voice's wave.
    ExportedDump dump(folder, R"(
        kind bank
        voices 2
        bank 1 areaCount=1 highKey=127 voiceIndex=1
        voice 1 soundMode=471 waveEnd=512 voiceName="WHOLE"
        voice 2 soundMode=471 waveStart=512 waveEnd=1536 voiceName="CUT"
        wave 0 1536 saw 4 100
        truncate 3672
    )",
                      "CUT.FZB");
    ExportResult result = dump.run(folder);
    EXPECT_EQ(result.status, ExportIncomplete);
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[0], "Voice 02 CUT is incomplete: the dump ends before 724 of its 1024 "
                               "samples, which are silent.");
    WavContents wav = read_wav(folder.file("out/02 CUT.wav"));
    ASSERT_EQ(wav.samples.size(), 1024u);
    EXPECT_EQ(wav.samples[299], 50);
    EXPECT_EQ(wav.samples[300], 0);
    EXPECT_EQ(wav.samples[1023], 0);
    EXPECT_EQ(read_wav(folder.file("out/01 WHOLE.wav")).samples[511], 50);
}

TEST(SampleExport, DataWithoutSamplesIsRefusedWithTheReason) {
    const struct {
        const char* description;
        const char* refusal;
    } cases[] = {
        {"kind effect", "An effect dump holds no samples."},
        {"kind full\nbanks 1\nvoices 1\nvoice 1 soundMode=471 waveEnd=10",
         "A parameter dump holds no samples."},
        {"kind 7\npcm 2", "A dump of kind 7 holds no samples."},
        {"kind voice", "The dump holds no sample blocks."},
        {"kind bank\nvoices 2\npcm 4", "No voice of the dump has a sound to export."},
    };
    for (const auto& c : cases) {
        ProgramFolder folder;
        ExportedDump dump(folder, c.description);
        EXPECT_EQ(dump.plan.refusal, c.refusal) << c.description;
        ExportResult result = dump.run(folder);
        EXPECT_EQ(result.status, ExportFailed);
        EXPECT_EQ(result.lines.back(), c.refusal);
        EXPECT_FALSE(folder.exists("out")) << c.description;
    }
}

TEST(SampleExport, NothingIsReplacedUnlessAskedFor) {
    ProgramFolder folder;
    ExportedDump dump(folder, read_file_text(ExportFixtures + "two_banks.txt"));
    ASSERT_EQ(dump.run(folder).status, ExportDone);
    std::filesystem::remove(folder.file("out/02 CELLO.wav"));
    EXPECT_EQ(existing_files(dump.plan, folder.file("out")),
              (std::vector<std::string>{"01 VIOLIN.wav", "03 PAD.wav", "Bank 1 STRINGS.sfz",
                                        "Bank 2 PAD_2.sfz"}));
    ExportResult refused = dump.run(folder);
    EXPECT_EQ(refused.status, ExportFailed);
    EXPECT_EQ(refused.lines.back(),
              "Cannot write " + folder.file("out/01 VIOLIN.wav") + ": File exists.");
    EXPECT_EQ(dump.run(folder, true).status, ExportDone);
    EXPECT_EQ(files_in(folder.file("out")).size(), 5u);
}

// A file size limit stands in for a full disk: the write of the first WAV fails half-way.
TEST(SampleExport, AFailedWriteLeavesNoPartialFile) {
    ProgramFolder folder;
    ExportedDump dump(folder, read_file_text(ExportFixtures + "two_banks.txt"));
    std::filesystem::create_directory(folder.file("out"));
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2000, 2000};
        setrlimit(RLIMIT_FSIZE, &limit);
        ExportResult result = dump.run(folder);
        // libsndfile's reason ("System error : File too large.") ends the sentence once.
        const std::string& line = result.lines.back();
        bool named = line.find("01 VIOLIN.wav: System error") != std::string::npos;
        bool oneStop = line.ends_with(".") && !line.ends_with("..");
        _exit(result.status == ExportFailed && named && oneStop ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(files_in(folder.file("out")).empty());
}

} // namespace

} // namespace sonavel
