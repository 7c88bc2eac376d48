#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/dump_maker.h"
#include "core/file_conditions.h"
#include "data/dump_file.h"
#include "data/dump_saver.h"
#include "data/parameter_image.h"
#include "input/batch_session.h"
#include "input/keyboard.h"
#include "shell/shell_state.h"
#include "shell/view_state.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DumpSaver : BatchSession {
    std::optional<ScratchFolder> folder;
    fs::path directory;

    void SetUp() override { fresh_directory(); }

    // An empty folder of its own, and the state of a program that has loaded nothing yet.
    void fresh_directory() {
        folder.reset();
        directory = folder.emplace("sonavel-save").path();
        shellState = ShellState{};
        viewState = ViewState{};
    }

    void TearDown() override {
        BatchSession::TearDown();
        folder.reset();
    }

    // Loads a dump made from description as the input file, as the outer loop does.
    void load(const std::string& description, const std::string& name, char kindLetter) {
        fs::path input = directory / name;
        ASSERT_EQ(write_dump(description, input.string()), "");
        shellState.inputFileName = input.string();
        start("");
        clear_parameter_image();
        ASSERT_EQ(load_dump_file(input.c_str()), 1);
        viewState.kindLetter = kindLetter;
    }

    // Saves under the typed name; script is what follows the name (keys for error messages).
    int save(const std::string& typed, const std::string& script = "") {
        start("\"" + typed + "\" Enter " + script);
        return save_dump_file();
    }

    std::vector<std::string> entries() const { return folder->entries(); }
};

const char* const BankWithSamples = "kind bank\nvoices 9\npcm 116\nbank 1 areaCount=2\n";

TEST_F(DumpSaver, WritesTheParameterBlocksAndCopiesTheSampleBlocks) {
    load(BankWithSamples, "BANK1.FZB", 'B');
    ASSERT_EQ(viewState.blocksRead, 4);
    ASSERT_EQ(dumpHeader.lengthBlocks, 120);
    bank_record(1)->maxT[0] = 99; // an edit: the new file carries it
    std::vector<uint8_t> original = file_bytes(directory / "BANK1.FZB");
    ASSERT_EQ(save((directory / "COPY").string()), 1);
    std::vector<uint8_t> saved = file_bytes(directory / "COPY.FZB");
    ASSERT_EQ(saved.size(), 120u * 1024);
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 4096, parameterImage.bytes));
    EXPECT_TRUE(std::equal(saved.begin() + 4096, saved.end(), original.begin() + 4096));
    EXPECT_EQ(entries(), (std::vector<std::string>{"BANK1.FZB", "COPY.FZB"}));
}

// Over the input file itself, a bank dump and a full dump keep their sample blocks; the full dump's
// header counts them after the parameters.
TEST_F(DumpSaver, SavesOverTheInputFileKeepingItsSamplesAndPermissions) {
    const struct {
        const char* description;
        const char* name;
        char letter;
        size_t blocks;
    } cases[] = {
        {BankWithSamples, "BANK1.FZB", 'B', 120},
        {"kind full\nbanks 2\nvoices 5\npcm 3\n", "FULL.FZF", 'P', 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_directory();
        load(c.description, c.name, c.letter);
        fs::path input = directory / c.name;
        chmod(input.c_str(), 0640);
        std::vector<uint8_t> original = file_bytes(input);
        ASSERT_EQ(original.size(), c.blocks * 1024);
        bank_record(1)->minT[1] = 5;
        ASSERT_EQ(save(input.string()), 1);
        std::vector<uint8_t> saved = file_bytes(input);
        ASSERT_EQ(saved.size(), original.size());
        EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 4096, parameterImage.bytes));
        EXPECT_TRUE(std::equal(saved.begin() + 4096, saved.end(), original.begin() + 4096));
        struct stat status;
        ASSERT_EQ(stat(input.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0640u);
        EXPECT_EQ(entries(), std::vector<std::string>{c.name});
    }
}

TEST_F(DumpSaver, FindsTheInputFileWhateverTheCaseOfItsName) {
    load(BankWithSamples, "bank1.fzb", 'B');
    shellState.inputFileName = (directory / "BANK1.FZB").string();
    ASSERT_EQ(save((directory / "OUT").string()), 1);
    EXPECT_EQ(fs::file_size(directory / "OUT.FZB"), 120u * 1024);
}

TEST_F(DumpSaver, ParameterAndEffectDataAreSavedWithoutSampleBlocks) {
    const struct {
        const char* description;
        char letter;
        const char* file;
        size_t size;
    } cases[] = {
        {"kind full\nbanks 2\nvoices 5\n", 'P', "OUT.FZP", 4 * 1024},
        {"kind effect\npcm 2\n", 'E', "OUT.FZE", 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        load(c.description, "IN", c.letter);
        fs::remove(directory / "IN"); // not needed: nothing is copied from it
        ASSERT_EQ(save((directory / "OUT").string()), 1);
        EXPECT_EQ(fs::file_size(directory / c.file), c.size);
        EXPECT_TRUE(std::equal(parameterImage.bytes, parameterImage.bytes + c.size,
                               file_bytes(directory / c.file).begin()));
    }
}

TEST_F(DumpSaver, EscWritesNothing) {
    load(BankWithSamples, "BANK1.FZB", 'B');
    start("\"x\" Esc");
    EXPECT_EQ(save_dump_file(), 0);
    start("Enter");
    EXPECT_EQ(save_dump_file(), 0);
    EXPECT_EQ(entries(), std::vector<std::string>{"BANK1.FZB"});
}

// Every failure is reported, leaves an existing output file exactly as it was and no temporary
// file. The failures are real ones: a file size limit stands for a full disk, an immutable file
// or folder for one that cannot be replaced or written into.
TEST_F(DumpSaver, AFailedSaveLeavesTheOldFileAsItWas) {
    const struct {
        const char* name;
        const char* description;
        bool (*prepare)(const fs::path& directory); // false: the condition cannot be made here
        const char* output;                         // typed
        rlim_t fileSizeLimit;                       // 0: none
        const char* message;
    } cases[] = {
        {"downloaded bank", BankWithSamples,
         [](const fs::path&) {
             shellState.downloadRequested = 1;
             return true;
         },
         "OLD", 0, " Problems opening the original input file. "},
        {"missing input", BankWithSamples, [](const fs::path& d) { return fs::remove(d / "IN"); },
         "OLD", 0, " Problems opening the original input file. "},
        {"short input", "kind bank\nvoices 9\npcm 116\ntruncate 60000\n", nullptr, "OLD", 0,
         "Original input file is incomplete. "},
        {"no such folder", BankWithSamples, nullptr, "none/OLD", 0,
         " Problems opening the output file. "},
        {"folder takes no new file", BankWithSamples,
         [](const fs::path& d) { return set_immutable(d, true); }, "OLD", 0,
         " Problems opening the output file. "},
        {"no room for the parameter blocks", BankWithSamples, nullptr, "OLD", 2 * 1024,
         "Unable to write to the output file. "},
        {"no room for the sample blocks", BankWithSamples, nullptr, "OLD", 8 * 1024,
         "Unable to write to the output file. "},
        {"old file cannot be replaced", BankWithSamples,
         [](const fs::path& d) { return set_immutable(d / "OLD.FZB", true); }, "OLD", 0,
         "Unable to write to the output file. "},
        {"output is a folder", BankWithSamples,
         [](const fs::path& d) {
             fs::create_directory(d / "DIR.FZB");
             return bool(std::ofstream(d / "DIR.FZB" / "inside") << "keep");
         },
         "DIR", 0, "Unable to write to the output file. "},
    };
    std::string unsupported;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_directory();
        load(c.description, "IN", 'B');
        std::ofstream(directory / "OLD.FZB") << "old contents";
        if (c.prepare && !c.prepare(directory)) {
            unsupported += std::string(" ") + c.name + ";";
            continue;
        }
        std::vector<std::string> before = entries();
        int result;
        {
            FileSizeLimit limit(c.fileSizeLimit);
            result = save((directory / c.output).string(), "x");
        }
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(reported(c.message));
        EXPECT_TRUE(shown(c.message)) << "the box waited on the screen for its key";
        EXPECT_FALSE(key_waiting()) << "and took it";
        EXPECT_EQ(baseWindow->above, nullptr) << "the progress notice is closed";
        EXPECT_EQ(entries(), before);
        std::vector<uint8_t> old = file_bytes(directory / "OLD.FZB");
        EXPECT_EQ(std::string(old.begin(), old.end()), "old contents");
    }
    if (!unsupported.empty()) GTEST_SKIP() << "cannot be made on this file system:" << unsupported;
}

} // namespace
