// What each kind of source builds: a WAV file's loop moved with the rate onto the same sound, a
// stereo file mixed, a folder as a drum kit, the opcodes of an SFZ file that the sampler lacks
// named, and the limits refused before anything is written.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "export/voice_sound.h"
#include "sounds/sound_fixture.h"

namespace sonavel {

namespace {

namespace fs = std::filesystem;

// A bump of samples around each centre, narrow against a millisecond and smooth enough to pass
// resampling to 9 kHz; silence elsewhere.
std::vector<int16_t> bumps(int frames, std::initializer_list<int> centres, double width) {
    std::vector<int16_t> samples(frames, 0);
    for (int centre : centres)
        for (int i = 0; i < frames; i++)
            samples[i] = int16_t(samples[i] +
                                 std::lround(20000 * std::exp(-std::pow((i - centre) / width, 2))));
    return samples;
}

// Where the loudest sample lies from first to last.
int64_t loudest(const std::vector<int16_t>& samples, int64_t first, int64_t last) {
    int64_t best = first;
    for (int64_t i = first; i <= last; i++)
        if (std::abs(samples[i]) > std::abs(samples[best])) best = i;
    return best;
}

struct LoopCase {
    int rate;
    int frames;
    int64_t loopStart, loopEnd; // the end exclusive
    const char* rateOption;     // "" for the file's own
    int builtRateCode;
    int64_t builtFrames, builtStart, builtEnd;
    int builtFine;
};

const LoopCase loopCases[] = {
    // 44.1 kHz to 18 kHz: 40 samples for every 98.
    {44100, 13230, 4410, 8820, "18", 1, 5400, 1800, 3600, 0},
    // Halved: a start between two samples keeps its half in the fine offset; an end there goes up.
    {36000, 6000, 1001, 3001, "18", 1, 3000, 500, 1501, 128},
    // Kept at the sampler's rate.
    {9000, 3000, 700, 2100, "", 2, 3000, 700, 2100, 0},
};

TEST(BuildSources, AWavLoopMovesWithTheRateOntoTheSameSound) {
    for (const LoopCase& c : loopCases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz to --rate " + c.rateOption);
        ProgramFolder folder;
        const std::string wav = folder.file("Loop.wav");
        write_test_wav(wav, {c.rate, 1, bumps(c.frames, {int(c.loopStart), int(c.loopEnd)}, 12), 60,
                             c.loopStart, c.loopEnd});
        // libsndfile's instrument loop end is exclusive, the chunk's inclusive.
        const std::string info = command_output("sndfile-info '" + wav + "' | tr -s ' '");
        EXPECT_NE(info.find("Start : " + std::to_string(c.loopStart) +
                            " End : " + std::to_string(c.loopEnd - 1)),
                  std::string::npos)
            << info;
        const BuildOutcome built =
            run_build({.output = folder.file("LOOP.FZV"), .sources = {wav}, .rate = c.rateOption});
        ASSERT_EQ(built.status, BuildDone) << built.err;
        const ReadDump dump(folder.file("LOOP.FZV"));
        const VoiceRecord& voice = voice_at(dump.image, dump.layout, 1);
        EXPECT_EQ(voice.rateCode, c.builtRateCode);
        EXPECT_EQ(voice.waveEnd - voice.waveStart, c.builtFrames);
        const SoundLoop loop = chosen_loop(voice);
        EXPECT_EQ(loop.kind, LoopKind::End); // a WAV loop plays on, as SFZ's loop_continuous
        EXPECT_EQ(loop.start, c.builtStart);
        EXPECT_EQ(loop.end, c.builtEnd);
        EXPECT_EQ(loop.fine, c.builtFine);
        if (c.builtFine == 0) {
            // The bumps at the loop's start and end are found on the loop's new samples.
            const std::vector<int16_t> samples = dump.wave(voice);
            EXPECT_EQ(loudest(samples, c.builtStart - 50, c.builtStart + 50), c.builtStart);
            EXPECT_EQ(loudest(samples, c.builtEnd - 50, c.builtEnd + 50), c.builtEnd);
        }
    }
}

TEST(BuildSources, AStereoFileIsMixedNotInterleaved) {
    ProgramFolder folder;
    const std::vector<int16_t> left = sine(1000, 50);
    std::vector<int16_t> frames;
    for (int16_t sample : left) frames.insert(frames.end(), {sample, int16_t(2001)});
    write_test_wav(folder.file("Stereo.wav"), {36000, 2, frames});
    EXPECT_NE(
        command_output("sndfile-info '" + folder.file("Stereo.wav") + "'").find("Channels    : 2"),
        std::string::npos);
    const BuildOutcome built =
        run_build({.output = folder.file("S.FZV"), .sources = {folder.file("Stereo.wav")}});
    ASSERT_EQ(built.status, BuildDone) << built.err;
    EXPECT_NE(built.out.find("Stereo.wav: its 2 channels are mixed to mono."), std::string::npos);
    const ReadDump dump(folder.file("S.FZV"));
    const std::vector<int16_t> mono = dump.wave(voice_at(dump.image, dump.layout, 1));
    ASSERT_EQ(mono.size(), left.size());
    for (size_t i = 0; i < left.size(); i++) ASSERT_EQ(mono[i], (left[i] + 2001 + 1) >> 1) << i;
}

// The unity note and pitch fraction of a WAV file's "smpl" chunk (libsndfile writes its detune
// there as the fraction of a semitone): the nearest key is the original key, the rest the pitch
// correction that brings the sound back to its recorded pitch, in 1/256 semitone.
TEST(BuildSources, AWavsUnityNoteAndFractionAreItsKeyAndPitch) {
    const struct {
        int unityNote, detuneCents;
        int originalKey, pitch;
    } cases[] = {
        {57, 0, 57, 0},
        {57, 25, 57, -64}, // a quarter semitone sharp: lowered
        {57, 75, 58, 64},  // nearer the next key: raised from it
        {57, 50, 58, 128}, // half way: the key above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unityNote) + " and " + std::to_string(c.detuneCents) +
                     " cents");
        ProgramFolder folder;
        WavRecipe recipe{36000, 1, sine(600, 20), c.unityNote};
        recipe.detuneCents = c.detuneCents;
        write_test_wav(folder.file("Tone.wav"), recipe);
        ASSERT_EQ(run_build({.output = folder.file("T.FZV"), .sources = {folder.file("Tone.wav")}})
                      .status,
                  BuildDone);
        const ReadDump dump(folder.file("T.FZV"));
        const VoiceRecord& voice = voice_at(dump.image, dump.layout, 1);
        EXPECT_EQ(voice.origKey, c.originalKey);
        EXPECT_EQ(voice.pitch, c.pitch);
        EXPECT_EQ(chosen_loop(voice).kind, LoopKind::None);
    }
}

// Big-endian bytes of value, as AIFF holds numbers.
std::string big_endian(uint64_t value, int bytes) {
    std::string text;
    for (int i = bytes - 1; i >= 0; i--) text += char(value >> (8 * i));
    return text;
}

std::string aiff_chunk(const std::string& id, const std::string& data) {
    return id + big_endian(uint32_t(data.size()), 4) + data + (data.size() % 2 ? "\0" : "");
}

// An AIFF file of 3000 samples at 36 kHz whose instrument chunk gives base note 50, detune +10
// cents and a forward sustain loop between the markers at 1000 and 2000, as the format's
// published layout has them; libsndfile reads them as the file's instrument data (sndfile-info
// shows them).
TEST(BuildSources, AnAiffFilesInstrumentGivesItsLoopAndKey) {
    ProgramFolder folder;
    const std::vector<int16_t> tone = sine(3000, 30);
    std::string samples = big_endian(0, 8); // offset, block size
    for (int16_t sample : tone) samples += big_endian(uint16_t(sample), 2);
    // Channels, frames, bits, and 36000 as an 80-bit extended number: 2^15 * 36000/32768.
    const std::string common = big_endian(1, 2) + big_endian(3000, 4) + big_endian(16, 2) +
                               big_endian(16383 + 15, 2) + big_endian(36000u << 16, 4) +
                               big_endian(0, 4);
    const std::string markers = big_endian(2, 2) + big_endian(1, 2) + big_endian(1000, 4) +
                                std::string("\3beg", 4) + big_endian(2, 2) + big_endian(2000, 4) +
                                std::string("\3end", 4);
    const std::string instrument = std::string("\x32\x0A\x00\x7F\x01\x7F", 6) + big_endian(0, 2) +
                                   big_endian(1, 2) + big_endian(1, 2) + big_endian(2, 2) +
                                   big_endian(0, 6); // gain; sustain loop; no release loop
    const std::string body = "AIFF" + aiff_chunk("COMM", common) + aiff_chunk("MARK", markers) +
                             aiff_chunk("INST", instrument) + aiff_chunk("SSND", samples);
    std::ofstream(folder.file("Horn.aiff"), std::ios::binary)
        << "FORM" << big_endian(uint32_t(body.size()), 4) << body;
    const std::string info =
        command_output("sndfile-info '" + folder.file("Horn.aiff") + "' | tr -s ' '");
    for (const char* line : {"Base Note : 50", "Detune : 10", "mode : 801 => forward"})
        EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;

    const BuildOutcome built =
        run_build({.output = folder.file("H.FZV"), .sources = {folder.file("Horn.aiff")}});
    ASSERT_EQ(built.status, BuildDone) << built.err;
    const ReadDump dump(folder.file("H.FZV"));
    const VoiceRecord& voice = voice_at(dump.image, dump.layout, 1);
    EXPECT_EQ(dump.wave(voice), tone);
    EXPECT_EQ(voice.origKey, 50);
    EXPECT_EQ(voice.pitch, -26); // 10 cents sharp, in 1/256 semitone
    const SoundLoop loop = chosen_loop(voice);
    EXPECT_EQ(loop.kind, LoopKind::End);
    EXPECT_EQ(loop.start, 1000);
    EXPECT_EQ(loop.end, 2000);
}

// libsndfile writes each depth and kind of sample (integers of 8 to 32 bits, floating point) and
// container; every one comes in at the level of the 16-bit samples written, to the sample where the
// depth holds them. Floating point read as integers would be truncated to silence.
TEST(BuildSources, EveryDepthComesInAtItsLevel) {
    std::vector<int16_t> written = sine(1000, 37);
    written.insert(written.end(), {32767, -32768, 1, -1});
    const struct {
        const char* file;
        int format;
        int lowBitsLost; // of the 16 written
    } depths[] = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0},
        {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 0},
        {"pcm32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 0},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0},
        {"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 0},
        {"float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0},
        {"pcm24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 0},
        {"unsigned8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8},
    };
    for (const auto& d : depths) {
        SCOPED_TRACE(d.file);
        ProgramFolder folder;
        WavRecipe recipe{36000, 1, written};
        recipe.format = d.format;
        write_test_wav(folder.file(d.file), recipe);
        const BuildOutcome built =
            run_build({.output = folder.file("D.FZV"), .sources = {folder.file(d.file)}});
        ASSERT_EQ(built.status, BuildDone) << built.err;
        const ReadDump dump(folder.file("D.FZV"));
        const std::vector<int16_t> read = dump.wave(voice_at(dump.image, dump.layout, 1));
        ASSERT_EQ(read.size(), written.size());
        for (size_t i = 0; i < written.size(); i++)
            ASSERT_EQ(read[i], (written[i] >> d.lowBitsLost) * (1 << d.lowBitsLost)) << i;
    }
}

// Samples held at full scale are counted and named: floating point ones beyond it, and the
// overshoot of a full-scale square wave through the resampler.
TEST(BuildSources, SamplesBeyondFullScaleAreHeldThereAndNamed) {
    ProgramFolder folder;
    SF_INFO info{0, 36000, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0, 0};
    SNDFILE* file = sf_open(folder.file("Loud.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const float loud[] = {0.5F, 1.5F, -2.0F, -0.25F, 1.0F};
    ASSERT_EQ(sf_writef_float(file, loud, 5), 5);
    sf_close(file);
    const BuildOutcome built =
        run_build({.output = folder.file("L.FZV"), .sources = {folder.file("Loud.wav")}});
    ASSERT_EQ(built.status, BuildDone) << built.err;
    EXPECT_NE(built.out.find("Loud.wav: 2 samples beyond full scale are held at full scale."),
              std::string::npos)
        << built.out;
    const ReadDump dump(folder.file("L.FZV"));
    EXPECT_EQ(dump.wave(voice_at(dump.image, dump.layout, 1)),
              (std::vector<int16_t>{16384, 32767, -32768, -8192, 32767}));

    std::vector<int16_t> square(4410);
    for (size_t i = 0; i < square.size(); i++) square[i] = i / 49 % 2 ? 32767 : -32768;
    write_test_wav(folder.file("Square.wav"), {44100, 1, square});
    const BuildOutcome resampled =
        run_build({.output = folder.file("S.FZV"), .sources = {folder.file("Square.wav")}});
    ASSERT_EQ(resampled.status, BuildDone) << resampled.err;
    EXPECT_NE(resampled.out.find("beyond full scale"), std::string::npos) << resampled.out;
}

// A folder is a bank of its audio files in name order (the formats libsndfile reads, made here
// by sndfile-convert), each on its own key, its unity note's or its name's, else the next one
// from --key; a lone file plays over the whole keyboard from its key.
TEST(BuildSources, AFolderIsADrumKitAndALoneFilePlaysEveryKey) {
    ProgramFolder folder;
    fs::create_directory(folder.file("Kit"));
    const std::vector<int16_t> hit = sine(2000, 40);
    write_test_wav(folder.file("Kit/a Kick C2.wav"), {36000, 1, hit});
    write_test_wav(folder.file("Kit/b Snare.wav"), {36000, 1, hit});
    write_test_wav(folder.file("hat.wav"), {36000, 1, hit});
    ASSERT_EQ(system(("sndfile-convert '" + folder.file("hat.wav") + "' '" +
                      folder.file("Kit/c Hat.aiff") + "' && sndfile-convert '" +
                      folder.file("hat.wav") + "' '" + folder.file("Kit/d Ride.flac") + "'")
                         .c_str()),
              0);
    write_test_wav(folder.file("Kit/e Tom.wav"), {44100, 1, sine(2450, 49), 70});
    std::ofstream(folder.file("Kit/notes.txt")) << "not a sound";
    const BuildOutcome built =
        run_build({.output = folder.file("KIT.FZB"), .sources = {folder.file("Kit")}, .key = "D3"});
    ASSERT_EQ(built.status, BuildDone) << built.err;
    const ReadDump dump(folder.file("KIT.FZB"));
    const BankRecord& bank = bank_at(dump.image, dump.layout, 1);
    EXPECT_EQ(std::string(bank.bankName, NameLength), "KIT         ");
    const struct {
        const char* name;
        int key;
        int rateCode;
    } areas[] = {{"A KICK C2", 36, 0},
                 {"B SNARE", 50, 0},
                 {"C HAT", 51, 0},
                 {"D RIDE", 52, 0},
                 {"E TOM", 70, 0}};
    ASSERT_EQ(bank.areaCount, std::size(areas));
    for (int a = 0; a < bank.areaCount; a++) {
        SCOPED_TRACE(areas[a].name);
        EXPECT_EQ(bank.lowKey[a], areas[a].key);
        EXPECT_EQ(bank.highKey[a], areas[a].key);
        EXPECT_EQ(bank.origKey[a], areas[a].key);
        const VoiceRecord& voice = area_voice(dump.image, dump.layout, bank, a);
        EXPECT_EQ(std::string(voice.voiceName, NameLength).substr(0, strlen(areas[a].name)),
                  areas[a].name);
        EXPECT_EQ(voice.rateCode, areas[a].rateCode);
        EXPECT_EQ(dump.wave(voice).size(), 2000u);
    }

    const BuildOutcome lone = run_build(
        {.output = folder.file("HAT.FZV"), .sources = {folder.file("hat.wav")}, .key = "A3"});
    ASSERT_EQ(lone.status, BuildDone) << lone.err;
    const ReadDump voiceDump(folder.file("HAT.FZV"));
    const VoiceRecord& voice = voice_at(voiceDump.image, voiceDump.layout, 1);
    EXPECT_EQ(voice.lowKey, 0);
    EXPECT_EQ(voice.origKey, 57);
    EXPECT_EQ(voice.highKey, 127);
    EXPECT_EQ(voice.waveStart, 0);
    EXPECT_EQ(voiceDump.wave(voice), hit);
}

TEST(BuildSources, AnSfzFileNamesTheOpcodesTheSamplerLacksOnceWithTheirRegions) {
    ProgramFolder folder;
    fs::create_directory(folder.file("samples"));
    write_test_wav(folder.file("samples/a.wav"), {36000, 1, sine(3000, 30)});
    std::ofstream(folder.file("Odd.sfz"))
        << "// a hand-written instrument\n"
           "<control> default_path=samples\\ set_cc1=64\n"
           "<global> amp_veltrack=50\n"
           "<group> ampeg_hold=0.5 loop_mode=one_shot /* a comment\n"
           " over two lines */\n"
           "<region> sample=a.wav lokey=c3 hikey=c4 lochan=1 hichan=2\n"
           "<region> sample=a.wav key=62 trigger=release tune=12\n"
           "<group>\n"
           "<region> sample=a.wav key=70 fil_type=lpf_2p cutoff=500 // cut\n"
           "<curve> v000=0\n"
           "#define $X 1\n"
           "<region> sample=*sine key=72 fil_type=hpf_1p\n"
           "<region> key=73\n";
    const BuildOutcome built =
        run_build({.output = folder.file("ODD.FZB"), .sources = {folder.file("Odd.sfz")}});
    ASSERT_EQ(built.status, BuildDone) << built.err;
    const std::string at = folder.file("Odd.sfz") + ": ";
    for (const char* line : {
             "<control> opcode set_cc1 is not held by the sampler.",
             "amp_veltrack is not held by the sampler; regions 1-3.",
             "ampeg_hold is not held by the sampler; regions 1, 2.",
             "loop_mode=one_shot is not held by the sampler; regions 1, 2.",
             "lochan and hichan name several channels, which an area does not play; region 1.",
             "trigger=release is not held by the sampler; region 2.",
             "fil_type is not held by the sampler; region 3.",
             "cutoff is not held by the sampler; region 3.",
             "<curve> is not read.",
             "#define is not read.",
             "Region 4 plays *sine, a generated sound; it is left out.",
             "Region 5 has no sample; it is left out.",
         })
        EXPECT_NE(built.out.find(at + line + "\n"), std::string::npos) << line << "\n" << built.out;
    EXPECT_EQ(built.out.find("fil_type is not held by the sampler; regions"), std::string::npos);
    const ReadDump dump(folder.file("ODD.FZB"));
    const BankRecord& bank = bank_at(dump.image, dump.layout, 1);
    EXPECT_EQ(std::string(bank.bankName, NameLength), "ODD         ");
    ASSERT_EQ(bank.areaCount, 3);
    EXPECT_EQ(bank.lowKey[0], 48);
    EXPECT_EQ(bank.highKey[0], 60);
    EXPECT_EQ(bank.origKey[1], 62);
    // Two voices: the second region's tune makes a voice of its own.
    EXPECT_EQ(dump.layout.voiceCount, 2);
    EXPECT_EQ(area_voice(dump.image, dump.layout, bank, 1).pitch, 31); // 12 cents
    EXPECT_EQ(bank.voiceIndex[2], bank.voiceIndex[0]);
}

// Writes an SFZ file of regions that play a.wav beside it, each with the opcodes given.
void write_instrument(const std::string& path, const std::vector<std::string>& regions) {
    std::ofstream sfz(path);
    for (const std::string& region : regions) sfz << "<region> sample=a.wav " << region << "\n";
}

std::vector<std::string> regions(int count, const std::string& opcode, int from = 0) {
    std::vector<std::string> made;
    for (int i = from; i < from + count; i++) made.push_back(opcode + "=" + std::to_string(i));
    return made;
}

TEST(BuildSources, LimitsAreRefusedBeforeAnythingIsWritten) {
    ProgramFolder folder;
    write_test_wav(folder.file("a.wav"), {36000, 1, sine(500, 25)});
    write_test_wav(folder.file("b.wav"), {36000, 1, sine(500, 30)});
    write_test_wav(folder.file("long1.wav"), {36000, 1, sine(300000, 31)});
    write_test_wav(folder.file("long2.wav"), {36000, 1, sine(300000, 33)});
    write_instrument(folder.file("areas.sfz"), regions(65, "key"));
    write_instrument(folder.file("voices1.sfz"), regions(33, "tune"));
    write_instrument(folder.file("voices2.sfz"), regions(32, "tune", 33));
    std::vector<std::string> nine;
    for (int i = 1; i <= 9; i++) {
        nine.push_back(folder.file("bank" + std::to_string(i) + ".sfz"));
        write_instrument(nine.back(), {"key=60"});
    }
    std::ofstream(folder.file("OLD.FZF")) << "an old file";
    const struct {
        std::string output;
        std::vector<std::string> sources;
        const char* memory;
        std::string refusal;
    } cases[] = {
        {"A.FZB",
         {folder.file("areas.sfz")},
         "",
         "areas.sfz gives 65 areas; a bank holds at most 64"},
        {"V.FZF",
         {folder.file("voices1.sfz"), folder.file("voices2.sfz")},
         "",
         "a dump holds at most 64 voices; the sources give 65"},
        {"B.FZF", nine, "", "a full dump holds at most 8 banks; the sources give 9"},
        {"B.FZB", {nine[0], nine[1]}, "", "a bank dump holds one bank; the sources give 2"},
        {"V.FZV",
         {folder.file("a.wav"), folder.file("b.wav")},
         "",
         "a voice dump holds one voice; the sources give 2"},
        {"M.FZF",
         {folder.file("long1.wav"), folder.file("long2.wav")},
         "1",
         "the sounds need 2 MB of wave memory (600000 samples); the sampler's 1 MB hold 524288 "
         "samples"},
        {"M.FZF",
         {folder.file("a.wav")},
         "40",
         "--memory takes the wave memory in MB, 1 to 32, not 40"},
        {"OUT.WAV", {folder.file("a.wav")}, "", "OUT.WAV is not a dump to build"},
        {"OLD.FZF", {folder.file("a.wav")}, "", "OLD.FZF exists already; --force replaces it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const BuildOutcome built =
            run_build({.output = folder.file(c.output), .sources = c.sources, .memory = c.memory});
        EXPECT_EQ(built.status, BuildRefused);
        EXPECT_NE(built.err.find(c.refusal), std::string::npos) << built.err;
        EXPECT_TRUE(built.err.ends_with("; nothing is written.\n")) << built.err;
        if (!c.output.starts_with("OLD")) {
            EXPECT_FALSE(folder.exists(c.output));
        }
    }
    EXPECT_EQ(folder.read("OLD.FZF"), "an old file");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().filename().string().starts_with("FZ")) left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<std::string>{});
}

} // namespace

} // namespace sonavel
