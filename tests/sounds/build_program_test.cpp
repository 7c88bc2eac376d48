// sonavel --build as the user starts it: its exit statuses, the sources it leaves out named with
// their reasons, an existing dump replaced only with --force, the dumps it writes valid against
// the parameter schema and listed, and the decoder as a module that no other command loads.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/file_conditions.h"
#include "sounds/sound_fixture.h"

namespace sonavel {

namespace {

namespace fs = std::filesystem;

const std::string Schema = std::string(SONAVEL_SOURCE_DIR) + "/docs/sonavel-parameters.schema.json";

int shell(const ProgramFolder& folder, const std::string& command) {
    const int status = std::system(("cd '" + folder.path() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BuildProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        write_test_wav(folder.file("Bell A4.wav"), {44100, 1, sine(4410, 100.2)});
        write_test_wav(folder.file("Pad.wav"), {18000, 2, sine(3600, 41), 48, 200, 1400});
        write_test_wav(folder.file("Quiet.wav"), {36000, 1, std::vector<int16_t>(800, 0)});
        std::ofstream(folder.file("Broken.wav")) << "RIFF, but nothing else";
        std::ofstream(folder.file("Keys.sfz")) << "<region> sample=Pad.wav lokey=40 hikey=60 "
                                                  "pitch_keycenter=48\n";
    }

    ProgramFolder folder;
};

TEST_F(BuildProgram, EndsWithTheStatusOfWhatWasWrittenAndNamesWhatWasLeftOut) {
    // The instrument plays Pad.wav as the file alone does (its own loop and key): one voice.
    const ProgramResult done =
        folder.run({"--build", "ALL.FZF", "Bell A4.wav", "Pad.wav", "Keys.sfz"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_NE(done.out.find("Wrote ALL.FZF: 2 banks, 2 voices, 5400 samples."), std::string::npos)
        << done.out;
    EXPECT_NE(done.out.find("Bell A4.wav: resampled from 44100 Hz to 36 kHz."), std::string::npos);

    const ProgramResult again = folder.run({"--build", "ALL.FZF", "Pad.wav"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err,
              "sonavel: ALL.FZF exists already; --force replaces it; nothing is written.\n");

    write_test_wav(folder.file("Long.wav"), {36000, 1, sine(530000, 77)});
    std::ofstream(folder.file("Empty.sfz")) << "<group> volume=-3\n";
    const ProgramResult skipped =
        folder.run({"--force", "--build", "ALL.FZF", "Broken.wav", "Quiet.wav", "Pad.wav",
                    "None.wav", "Long.wav", "Empty.sfz", "--memory", "1"});
    EXPECT_EQ(skipped.status, 2);
    for (const char* line :
         {"Broken.wav: unreadable (", "Quiet.wav: silent; left out.", "None.wav: unreadable (",
          "Long.wav: too long (530000 samples at 36 kHz, more than the wave memory's 524288)",
          "Empty.sfz: no region of it plays a sample; left out."})
        EXPECT_NE(skipped.err.find(line), std::string::npos) << line << "\n" << skipped.err;
    EXPECT_NE(skipped.out.find("Wrote ALL.FZF: 1 bank, 1 voice, 1800 samples."), std::string::npos)
        << skipped.out;

    const ProgramResult none = folder.run({"--build", "NONE.FZB", "Quiet.wav"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no source gives a sound to build; nothing is written."),
              std::string::npos);
    EXPECT_FALSE(folder.exists("NONE.FZB"));
}

// A dump the disk does not take in full leaves the old one whole and nothing beside it; a report
// that standard output does not take is a failure too.
TEST_F(BuildProgram, AFailedWriteLeavesTheOldDumpAndNoTemporaryFile) {
    std::ofstream(folder.file("OLD.FZF")) << "the old dump\n";
    ProgramResult result;
    {
        FileSizeLimit limit(4096); // room for the lines on standard output and error only
        result = folder.run({"--build", "OLD.FZF", "--force", "Bell A4.wav"});
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(
        result.err.find("sonavel: cannot write OLD.FZF: it cannot be written (File too large); "
                        "nothing is written."),
        std::string::npos)
        << result.err;
    EXPECT_EQ(folder.read("OLD.FZF"), "the old dump\n");
    for (const auto& entry : fs::directory_iterator(folder.path())) // the temporary files' names
        EXPECT_FALSE(entry.path().filename().string().starts_with("FZ")) << entry.path();

    folder.set_standard_output("/dev/full");
    const ProgramResult full = folder.run({"--build", "NEW.FZV", "Bell A4.wav"});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("sonavel: cannot write standard output (No space left on device)"),
              std::string::npos)
        << full.err;
}

// Every kind it writes is a dump that lists and whose JSON document fits the schema.
TEST_F(BuildProgram, TheDumpsItWritesListAndFitTheParameterSchema) {
    for (const char* output : {"BUILT.FZF", "BUILT.FZB", "BUILT.FZV"}) {
        SCOPED_TRACE(output);
        const std::vector<std::string> sources =
            std::string(output).ends_with("V") ? std::vector<std::string>{"Pad.wav"}
                                               : std::vector<std::string>{"Bell A4.wav", "Pad.wav"};
        std::vector<std::string> args = {"--build", output};
        args.insert(args.end(), sources.begin(), sources.end());
        ASSERT_EQ(folder.run(args).status, 0);
        EXPECT_EQ(shell(folder, std::string(SONAVEL_BIN) + " --json=BUILT.json " + output), 0);
        EXPECT_EQ(shell(folder, "/usr/bin/python3 -c 'import json,sys,jsonschema; "
                                "jsonschema.Draft202012Validator(json.load(open(sys.argv[1])))"
                                ".validate(json.load(open(sys.argv[2])))' '" +
                                    Schema + "' BUILT.json"),
                  0);
        EXPECT_EQ(folder.run({"-L", output}).status, 0);
        const std::string listing = folder.read(fs::path(output).stem().string() + ".fzl");
        EXPECT_NE(listing.find("End of Listing"), std::string::npos);
        EXPECT_NE(listing.find("PAD"), std::string::npos);
    }
}

// A mono 16-bit file at a sampler's rate, built and exported again, is the same sound to
// libsndfile's comparison, with the same loop and unity note in its "smpl" chunk.
TEST_F(BuildProgram, ItsExportGivesBackTheSameSound) {
    write_test_wav(folder.file("Flute.wav"), {18000, 1, sine(5000, 23.5), 67, 1200, 4800});
    ASSERT_EQ(folder.run({"--build", "FLUTE.FZV", "Flute.wav"}).status, 0);
    ASSERT_EQ(folder.run({"-X", "FLUTE.FZV"}).status, 0);
    EXPECT_EQ(shell(folder, "sndfile-cmp Flute.wav 'FLUTE-samples/01 FLUTE.wav'"), 0);
    auto marks = [&](const std::string& file) {
        const std::string info = command_output("cd '" + folder.path() + "' && sndfile-info '" +
                                                file + "' | grep -E 'Midi Note|Start|End'");
        EXPECT_FALSE(info.empty()) << file;
        return info;
    };
    EXPECT_EQ(marks("FLUTE-samples/01 FLUTE.wav"), marks("Flute.wav"));
}

// On a disk image (raw or HFE, made when missing) the dump is the one a dump file would hold, of
// the kind the sources give: a voice for a lone file, a bank, a full dump of several banks.
TEST_F(BuildProgram, PutsTheDumpOnADiskImage) {
    ASSERT_EQ(folder.run({"--build", "PADS.FZB", "Keys.sfz"}).status, 0);
    ASSERT_EQ(folder.run({"--build", "ONE.FZV", "Pad.wav"}).status, 0);
    ASSERT_EQ(folder.run({"--build", "ALL.FZF", "Bell A4.wav", "Keys.sfz"}).status, 0);
    for (const char* image : {"DISK.IMG", "DISK.HFE"}) {
        SCOPED_TRACE(image);
        const std::string at = std::string(image) + ":";
        const ProgramResult bank = folder.run({"--build", at + "pads", "Keys.sfz"});
        EXPECT_EQ(bank.status, 0) << bank.err;
        EXPECT_NE(bank.out.find("Wrote " + at + "PADS: 1 bank, 1 voice, "), std::string::npos)
            << bank.out;
        EXPECT_EQ(folder.run({"--build", at + "ONE", "Pad.wav"}).status, 0);
        EXPECT_EQ(folder.run({"--build", at + "ALL", "Bell A4.wav", "Keys.sfz"}).status, 0);
        const ProgramResult again = folder.run({"--build", at + "ONE", "Pad.wav"});
        EXPECT_EQ(again.status, 1);
        EXPECT_NE(again.err.find(at + "ONE exists already; --force replaces it"), std::string::npos)
            << again.err;
        EXPECT_EQ(folder.run({"--build", at + "ONE", "Pad.wav", "--force"}).status, 0);
        for (const char* file : {"PADS", "ONE", "ALL"}) {
            SCOPED_TRACE(file);
            fs::remove_all(folder.file("out"));
            fs::create_directory(folder.file("out"));
            ASSERT_EQ(folder.run({"--extract", at + file, "out/X"}).status, 0);
            const std::string built = std::string(file) + (file[0] == 'P'   ? ".FZB"
                                                           : file[0] == 'O' ? ".FZV"
                                                                            : ".FZF");
            EXPECT_TRUE(folder.read("out/X") == folder.read(built))
                << "out/X differs from " << built;
        }
    }
}

// libsndfile and the resampler are a module that --build loads; a program without it lists as
// before and refuses the build, naming what is missing.
TEST_F(BuildProgram, TheDecoderIsAModuleThatOnlyTheBuildLoads) {
    const std::string program = command_output("readelf -d '" SONAVEL_BIN "'");
    EXPECT_EQ(program.find("soxr"), std::string::npos);
    EXPECT_EQ(program.find("sndfile"), std::string::npos);
    const std::string module =
        command_output("readelf -d '" SONAVEL_BUILD_DIR "/sonavel-sounds.so'");
    EXPECT_NE(module.find("soxr"), std::string::npos);
    EXPECT_NE(module.find("sndfile"), std::string::npos);
    fs::create_directory(folder.file("lone"));
    fs::copy_file(SONAVEL_BIN, folder.file("lone/sonavel"));
    fs::permissions(folder.file("lone/sonavel"), fs::perms::owner_exec, fs::perm_options::add);
    const std::string built =
        command_output("cd '" + folder.path() +
                       "' && lone/sonavel --build P.FZV Pad.wav </dev/null 2>&1; echo \"$?\"");
    EXPECT_NE(built.find("the sound decoder cannot be loaded"), std::string::npos) << built;
    EXPECT_TRUE(built.ends_with("\n1\n")) << built;
    EXPECT_FALSE(folder.exists("P.FZV"));
}

} // namespace

} // namespace sonavel
