// The export as the user starts it: sonavel -X from the command line, "x" at the prompt.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/dump_maker.h"
#include "core/fz_messages.h"
#include "core/fz_sampler_conduct.h"
#include "export/export_fixture.h"

namespace sonavel {

namespace {

void add_two_banks(const ProgramFolder& folder, const std::string& extra = "") {
    ASSERT_EQ(write_dump(read_file_text(ExportFixtures + "two_banks.txt") + extra,
                         folder.file("TWO.FZF")),
              "");
}

TEST(ExportCommandLine, EndsWithTheStatusOfWhatHappened) {
    ProgramFolder folder;
    add_two_banks(folder);
    ProgramResult first = folder.run({"-X", "TWO.FZF"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("Wrote 3 WAV files and 2 SFZ files to TWO-samples."),
              std::string::npos);
    EXPECT_TRUE(read_wav(folder.file("TWO-samples/01 VIOLIN.wav")).opened);

    ProgramResult again = folder.run({"-X", "-Tf", "TWO"}); // the default extension, as for loading
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("TWO-samples/01 VIOLIN.wav exists already; --force replaces it."),
              std::string::npos);
    EXPECT_EQ(folder.run({"TWO.FZF", "-X", "--force"}).status, 0);

    ProgramResult named = folder.run({"--export=sounds/fz", "TWO.FZF"});
    EXPECT_EQ(named.status, 0);
    EXPECT_TRUE(folder.exists("sounds/fz/Bank 2 PAD_2.sfz"));

    ASSERT_EQ(write_dump("kind voice\nvoice 1 soundMode=471 waveEnd=1000\nwave 0 1000 saw 10\n"
                         "truncate 1500",
                         folder.file("CUT.FZV")),
              "");
    ProgramResult cut = folder.run({"-XCUT", "-Tv", "CUT"});
    EXPECT_EQ(cut.status, 2);
    EXPECT_NE(cut.out.find("Voice 01 is incomplete"), std::string::npos);
    EXPECT_TRUE(folder.exists("CUT/01.wav"));

    // A voice not exported: written, status 2, the voice named.
    ASSERT_EQ(write_dump("kind bank\nvoices 2\nvoice 1 soundMode=471 waveEnd=512\n"
                         "voice 2 soundMode=471 waveStart=400 waveEnd=9000 voiceName=\"FAR\"\n"
                         "wave 0 512 saw 8",
                         folder.file("FAR.FZB")),
              "");
    ProgramResult far = folder.run({"-X", "FAR.FZB"});
    EXPECT_EQ(far.status, 2);
    EXPECT_NE(far.out.find("Voice 02 FAR has its wave outside the sample data; not exported."),
              std::string::npos);
    EXPECT_TRUE(folder.exists("FAR-samples/01.wav"));

    std::filesystem::create_symlink("nowhere", folder.file("gone"));
    std::ofstream(folder.file("short.fzf")) << "too short";
    const struct {
        std::vector<std::string> args;
        const char* error;
    } refusals[] = {
        {{"-X"}, "-X needs the name of a dump file."},
        {{"-X", "-D"}, "Data downloaded from the sampler holds no samples"},
        {{"-X", "NONE.FZF"}, "The input file NONE.FZF cannot be opened."},
        {{"-XTWO.FZF/x", "TWO.FZF"}, "Cannot make the folder TWO.FZF/x"},
        {{"-Xgone", "TWO.FZF"},
         "Cannot make the folder gone: it is a symbolic link to nowhere, which does not exist."},
        // The name as it is on the disk, found whatever its case.
        {{"-X", "SHORT.FZF"}, "The input file short.fzf is too short"},
    };
    for (const auto& refusal : refusals) {
        ProgramResult result = folder.run(refusal.args);
        EXPECT_EQ(result.status, 1) << refusal.error;
        EXPECT_NE(result.err.find(refusal.error), std::string::npos) << result.err;
    }
}

TEST(ExportCommandLine, WithTheListingBothAreWritten) {
    ProgramFolder folder;
    add_two_banks(folder, "truncate 5000\n");
    ProgramResult result = folder.run({"-X", "-L", "TWO.FZF"});
    EXPECT_EQ(result.status, 2); // the export's status: the dump is truncated
    EXPECT_NE(folder.read("TWO.fzl").find("End of Listing"), std::string::npos);
    EXPECT_TRUE(folder.exists("TWO-samples/Bank 1 STRINGS.sfz"));
}

// The WAV encoder and libsndfile are a module that the program loads for its first WAV file only;
// a program without it still lists, and its export says what is missing.
TEST(ExportCommandLine, TheEncoderIsAModuleLoadedForTheFirstWavFile) {
    EXPECT_EQ(command_output("readelf -d '" SONAVEL_BIN "'").find("sndfile"), std::string::npos);
    EXPECT_NE(command_output("readelf -d '" SONAVEL_BUILD_DIR "/sonavel-wav.so'").find("sndfile"),
              std::string::npos);
    ProgramFolder folder;
    add_two_banks(folder);
    std::filesystem::create_directory(folder.file("lone"));
    std::filesystem::copy_file(SONAVEL_BIN, folder.file("lone/sonavel"));
    std::filesystem::permissions(folder.file("lone/sonavel"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const std::string run = "cd '" + folder.path() + "' && lone/sonavel ";
    EXPECT_EQ(system((run + "-L TWO.FZF </dev/null >/dev/null 2>&1").c_str()), 0);
    EXPECT_NE(folder.read("TWO.fzl").find("End of Listing"), std::string::npos);
    const std::string exported = command_output(run + "-X TWO.FZF </dev/null 2>&1; echo \"$?\"");
    EXPECT_NE(exported.find("the WAV encoder cannot be loaded"), std::string::npos) << exported;
    EXPECT_TRUE(exported.ends_with("\n1\n")) << exported;
    EXPECT_FALSE(folder.exists("TWO-samples")); // not even an empty folder
}

TEST(ExportPrompt, AsksForTheFolderAndBeforeReplacingFiles) {
    ProgramFolder folder;
    add_two_banks(folder);
    // Enter takes the folder shown; the notice of what was written waits for a key.
    ProgramResult result = folder.run({"TWO.FZF"}, "x Enter Space Esc y");
    EXPECT_TRUE(result.shown(" Folder? TWO-samples")) << result.err;
    EXPECT_TRUE(result.shown("Wrote 3 WAV files and 2 SFZ files to TWO-samples."));
    EXPECT_TRUE(result.shown("Bank 2 area 2 plays no stored voice; left out."));
    EXPECT_TRUE(folder.exists("TWO-samples/03 PAD.wav"));
    std::filesystem::remove(folder.file("TWO-samples/03 PAD.wav"));

    // A typed name replaces the one shown; n keeps the files there.
    ProgramResult refused = folder.run({"TWO.FZF"}, "x \"TWO-samples\" Enter n Esc y");
    EXPECT_TRUE(refused.shown("4 of the files exist already in the folder."));
    EXPECT_FALSE(folder.exists("TWO-samples/03 PAD.wav"));
    ProgramResult replaced = folder.run({"TWO.FZF"}, "x Enter y Space Esc y");
    EXPECT_TRUE(replaced.shown("Wrote 3 WAV files and 2 SFZ files to TWO-samples."));
    EXPECT_TRUE(folder.exists("TWO-samples/03 PAD.wav"));

    ASSERT_EQ(write_dump("kind effect", folder.file("FX.FZE")), "");
    ProgramResult effect = folder.run({"FX.FZE"}, "x Space Esc y");
    EXPECT_TRUE(effect.shown("An effect dump holds no samples."));
}

// Data downloaded with its sample blocks exports as the dump file would: every WAV holds the
// simulator's samples from its wave start, read with libsndfile; a download stopped in the last
// sample block names the voice it cut, as a cut file does. Without the sample blocks (N to the
// question) the export is refused as before.
TEST(ExportPrompt, ExportsTheSampleBlocksADownloadReceived) {
    ProgramFolder folder;
    add_two_banks(folder);
    const int parameterBlocks = fz_sampler_conduct(2, 3, 0).parameterBlocks;
    const std::string dump = folder.read("TWO.FZF");
    const auto dump_sample = [&](int index) {
        const size_t at = size_t(parameterBlocks) * ImageBlockSize + size_t(index) * 2;
        return int16_t(uint8_t(dump[at]) | uint8_t(dump[at + 1]) << 8);
    };
    const std::string out = "MIDI Parameter Transfer-samples/";
    const struct {
        const char* what;
        std::string setup;
        const char* keys; // after the download, before the export
        int arrived;      // samples of the simulator's that came
        const char* line;
    } cases[] = {
        {"whole", "", "", 4096,
         "Wrote 3 WAV files and 2 SFZ files to MIDI Parameter Transfer-samples."},
        {"stopped in the last sample block",
         ",silent=" + std::to_string(1 + (parameterBlocks + 7) * FzMessagesPerBlock + 5),
         "Space y ", 3584, "Voice 03 PAD is incomplete: the dump ends before 512 of its 1024"},
    };
    const struct {
        const char* name;
        int start, frames;
    } wavs[] = {
        {"01 VIOLIN.wav", 0, 2048}, {"02 CELLO.wav", 2048, 1024}, {"03 PAD.wav", 3072, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.file(out));
        ProgramResult result = folder.run({"-Dw", "-Msim:TWO.FZF,samples,fast" + c.setup},
                                          std::string(c.keys) + "x Enter Space Esc y");
        EXPECT_TRUE(result.shown(" Folder? MIDI Parameter Transfer-samples")) << result.err;
        EXPECT_TRUE(result.shown(c.line));
        for (const auto& w : wavs) {
            SCOPED_TRACE(w.name);
            const WavContents wav = read_wav(folder.file(out + w.name));
            ASSERT_TRUE(wav.opened);
            ASSERT_EQ(wav.samples.size(), size_t(w.frames));
            for (int i = 0; i < w.frames; i++)
                ASSERT_EQ(wav.samples[i], w.start + i < c.arrived ? dump_sample(w.start + i) : 0)
                    << i;
        }
        EXPECT_NE(folder.read(out + "Bank 1 STRINGS.sfz")
                      .find("Bank 1 STRINGS of MIDI Parameter Transfer, written by Sonavel"),
                  std::string::npos);
    }

    std::filesystem::remove_all(folder.file(out));
    ProgramResult refused =
        folder.run({"-D", "-Msim:TWO.FZF,samples,fast"}, "n Enter x Space Esc y");
    EXPECT_TRUE(refused.shown(" Receive them too [Y or N]? ")) << refused.err;
    EXPECT_TRUE(refused.shown("Data downloaded from the sampler holds no samples."));
    EXPECT_FALSE(folder.exists(out));
}

} // namespace

} // namespace sonavel
