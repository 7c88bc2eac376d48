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
#include "core/peer_demo_disk.h"
#include "data/disk_dump.h"
#include "data/dump_file.h"
#include "data/dump_saver.h"
#include "data/parameter_image.h"
#include "disk/disk_image.h"
#include "input/batch_session.h"
#include "input/keyboard.h"
#include "session/shell_state.h"
#include "session/view_state.h"

namespace sonavel {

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
        diskDump = DiskDump{};
    }

    void TearDown() override {
        BatchSession::TearDown();
        folder.reset();
    }

    // Loads a dump made from description as the input file, as the outer loop does.
    void load(const std::string& description, const std::string& name, char kindLetter,
              const std::string& script = "") {
        fs::path input = directory / name;
        ASSERT_EQ(write_dump(description, input.string()), "");
        shellState.inputFileName = input.string();
        start(script);
        clear_parameter_image();
        ASSERT_TRUE(load_dump_file(input.c_str()));
        viewState.kindLetter = kindLetter;
    }

    // Saves under the typed name; script is what follows the name (keys for error messages).
    bool save(const std::string& typed, const std::string& script = "") {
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
    ASSERT_TRUE(save((directory / "COPY").string()));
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
        ASSERT_EQ(chmod(input.c_str(), 0640), 0);
        std::vector<uint8_t> original = file_bytes(input);
        ASSERT_EQ(original.size(), c.blocks * 1024);
        bank_record(1)->minT[1] = 5;
        ASSERT_TRUE(save(input.string()));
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
    ASSERT_TRUE(save((directory / "OUT").string()));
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
        ASSERT_TRUE(save((directory / "OUT").string()));
        EXPECT_EQ(fs::file_size(directory / c.file), c.size);
        EXPECT_TRUE(std::equal(parameterImage.bytes, parameterImage.bytes + c.size,
                               file_bytes(directory / c.file).begin()));
    }
}

TEST_F(DumpSaver, EscWritesNothing) {
    load(BankWithSamples, "BANK1.FZB", 'B');
    start("\"x\" Esc");
    EXPECT_FALSE(save_dump_file());
    // Downloaded data has no file name to offer: Enter on the empty field saves nothing.
    shellState.downloadRequested = true;
    start("Enter");
    EXPECT_FALSE(save_dump_file());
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
        FileSizeLimit::Bytes fileSizeLimit;         // 0: none
        const char* message;
    } cases[] = {
        {"downloaded bank", BankWithSamples,
         [](const fs::path&) {
             shellState.downloadRequested = true;
             return true;
         },
         "OLD", 0, " Problems opening the original input file. "},
        {"no such folder", BankWithSamples, nullptr, "none/OLD", 0,
         " Problems opening the output file. \n No such file or directory \n Press any PC key. "},
        {"folder takes no new file", BankWithSamples,
         [](const fs::path& d) { return set_immutable(d, true); }, "OLD", 0,
         " Problems opening the output file. "},
        {"no room for the parameter blocks", BankWithSamples, nullptr, "OLD", 2 * 1024,
         "Unable to write to the output file. "},
        {"no room for the sample blocks", BankWithSamples, nullptr, "OLD", 8 * 1024,
         "Unable to write to the output file. "},
        {"old file cannot be replaced", BankWithSamples,
         [](const fs::path& d) { return set_immutable(d / "OLD.FZB", true); }, "OLD", 0,
         " Problems opening the output file. \n Operation not permitted \n Press any PC key. "},
        // Even for a user whom the system lets write it, as root.
        {"read-only old file", BankWithSamples,
         [](const fs::path& d) { return chmod((d / "OLD.FZB").c_str(), 0444) == 0; }, "OLD", 0,
         " Problems opening the output file. \n Permission denied \n Press any PC key. "},
        {"output is a named pipe", BankWithSamples,
         [](const fs::path& d) { return mkfifo((d / "FIFO.FZB").c_str(), 0600) == 0; }, "FIFO", 0,
         " Problems opening the output file. \n Not a regular file \n Press any PC key. "},
        {"output is a folder", BankWithSamples,
         [](const fs::path& d) {
             fs::create_directory(d / "DIR.FZB");
             return bool(std::ofstream(d / "DIR.FZB" / "inside") << "keep");
         },
         "DIR", 0, " The output file name names a folder. "},
        {"name ends in a separator", BankWithSamples,
         [](const fs::path& d) { return fs::create_directory(d / "sub"); }, "sub/", 0,
         " The output file name names a folder. "},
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
        bool result;
        {
            FileSizeLimit limit(c.fileSizeLimit);
            result = save((directory / c.output).string(), "x");
        }
        EXPECT_FALSE(result);
        EXPECT_TRUE(reported(c.message));
        const std::string message = c.message;
        EXPECT_TRUE(shown(message.substr(0, message.find('\n'))))
            << "the box waited on the screen for its key";
        EXPECT_FALSE(key_waiting()) << "and took it";
        EXPECT_EQ(baseWindow->above, nullptr) << "the progress notice is closed";
        EXPECT_EQ(entries(), before);
        std::vector<uint8_t> old = file_bytes(directory / "OLD.FZB");
        EXPECT_EQ(std::string(old.begin(), old.end()), "old contents");
    }
    if (!unsupported.empty()) GTEST_SKIP() << "cannot be made on this file system:" << unsupported;
}

// The samples are those of the file as it was loaded, whatever has happened to it since: its name
// deleted, another file put in its place, or the file itself rewritten in place by another program
// (the same file, the same name) with other samples, cut short or made longer. A save never mixes
// the loaded parameters with samples of another version, neither into a new file nor over the
// input itself.
TEST_F(DumpSaver, TheSampleBlocksAreThoseOfTheFileAsItWasLoaded) {
    using Change = void (*)(const fs::path& input, size_t size);
    // Writes bytes over the file at offset, in place: the file keeps its inode.
    static constexpr auto overwrite = [](const fs::path& input, long offset,
                                         const std::string& bytes) {
        std::fstream file(input, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(offset);
        file.write(bytes.data(), std::streamsize(bytes.size()));
    };
    const struct {
        const char* name;
        Change change;
        bool inPlace; // the file that was loaded is still the one with the input's name
    } cases[] = {
        {"deleted", [](const fs::path& input, size_t) { fs::remove(input); }, false},
        {"replaced",
         [](const fs::path& input, size_t size) {
             fs::remove(input);
             std::ofstream(input) << std::string(size, '\xFF');
         },
         false},
        {"rewritten in place with other samples",
         [](const fs::path& input, size_t size) {
             overwrite(input, 4096, std::string(size - 4096, '\x55'));
         },
         true},
        {"rewritten in place from its last sample block on",
         [](const fs::path& input, size_t size) {
             overwrite(input, long(size) - 1024, std::string(1024, '\x55'));
         },
         true},
        {"cut in place inside its sample blocks",
         [](const fs::path& input, size_t) { fs::resize_file(input, 60000); }, true},
        {"cut in place to its parameter blocks",
         [](const fs::path& input, size_t) { fs::resize_file(input, 4096); }, true},
        {"made longer in place",
         [](const fs::path& input, size_t size) { overwrite(input, long(size), "more"); }, true},
    };
    for (const auto& c : cases) {
        for (bool overInput : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (overInput ? ", saved over it" : ", saved as OUT"));
            fresh_directory();
            load(BankWithSamples, "IN.FZB", 'B');
            const fs::path input = directory / "IN.FZB";
            bank_record(1)->maxT[0] = 99; // an edit: the save carries it
            std::vector<uint8_t> expected = file_bytes(input);
            std::copy_n(parameterImage.bytes, 4096, expected.begin());
            struct stat before {};
            ASSERT_EQ(stat(input.c_str(), &before), 0);
            c.change(input, expected.size());
            struct stat after {};
            if (c.inPlace) {
                ASSERT_EQ(stat(input.c_str(), &after), 0);
                ASSERT_EQ(after.st_ino, before.st_ino) << "the change was made in place";
            }
            const fs::path output = overInput ? input : directory / "OUT.FZB";
            ASSERT_TRUE(save(output.string(), "Esc")); // the key closes the closing notice
            EXPECT_TRUE(file_bytes(output) == expected) << "the saved dump is the loaded one";
        }
    }
}

// A symbolic link is followed: the file it points to gets the new dump, the link stays a link.
TEST_F(DumpSaver, SavingThroughASymbolicLinkUpdatesTheFileItPointsTo) {
    load(BankWithSamples, "IN", 'B');
    fs::create_directory(directory / "real");
    std::ofstream(directory / "real" / "T.FZB") << "old contents";
    ASSERT_EQ(chmod((directory / "real" / "T.FZB").c_str(), 0604), 0);
    fs::create_symlink("real/T.FZB", directory / "LINK.FZB");
    ASSERT_TRUE(save((directory / "LINK").string()));
    EXPECT_TRUE(fs::is_symlink(directory / "LINK.FZB"));
    EXPECT_EQ(file_bytes(directory / "real" / "T.FZB"), file_bytes(directory / "IN"));
    EXPECT_EQ(fs::status(directory / "real" / "T.FZB").permissions(), fs::perms(0604));
    EXPECT_EQ(folder->entries(), (std::vector<std::string>{"IN", "LINK.FZB", "real"}));
}

// A dump whose header counts more blocks than the file holds loads with a notice; its save asks
// whether the missing sample blocks may be silence, and writes nothing unless they may.
TEST_F(DumpSaver, ADumpCutInItsSamplesSavesWithSilenceOnlyWhenAllowed) {
    const char* const Cut = "kind bank\nvoices 9\npcm 116\ntruncate 60000\n";
    load(Cut, "IN", 'B', "Space");
    EXPECT_TRUE(reported(" 62 sample blocks are missing at the end of the input file. "));
    std::ofstream(directory / "OLD.FZB") << "old contents";
    EXPECT_FALSE(save((directory / "OLD").string(), "n"));
    const std::vector<uint8_t> old = file_bytes(directory / "OLD.FZB");
    EXPECT_EQ(std::string(old.begin(), old.end()), "old contents");
    EXPECT_TRUE(shown(" The input file lacks 62 sample blocks. "));
    ASSERT_TRUE(save((directory / "OLD").string(), "y"));
    const std::vector<uint8_t> input = file_bytes(directory / "IN");
    const std::vector<uint8_t> saved = file_bytes(directory / "OLD.FZB");
    ASSERT_EQ(saved.size(), 120u * 1024);
    EXPECT_TRUE(std::equal(input.begin() + 4096, input.end(), saved.begin() + 4096));
    EXPECT_TRUE(std::all_of(saved.begin() + long(input.size()), saved.end(),
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(entries(), (std::vector<std::string>{"IN", "OLD.FZB"}));
}

// A file from a disk image that another program wrote saves as the dump it holds: the example
// that program put on the disk, byte for byte (the example file has changed in four bytes since).
// What was loaded before it (a dump cut in its samples) has no say in the save.
TEST_F(DumpSaver, AFileFromADiskImageSavesAsTheDumpItHolds) {
    load("kind bank\nvoices 9\npcm 116\ntruncate 60000\n", "CUT.FZB", 'B', "Space");
    FzDisk disk;
    const std::string image =
        std::string(SONAVEL_SOURCE_DIR) + "/tests/disk/fixtures/peer-disks/demo.img";
    ASSERT_EQ(open_disk_image(image, disk).kind, DiskError::None) << image;
    ASSERT_FALSE(disk.files.empty());
    start("");
    clear_parameter_image();
    ASSERT_TRUE(load_disk_dump(disk, disk.files[0], image + ":1"));
    viewState.kindLetter = 'P';
    ASSERT_TRUE(save((directory / "DEMO.FZF").string(), "Esc"));
    EXPECT_FALSE(shown("sample block")) << "no question about missing blocks";
    // The example that program put on the disk, which the example file differs from since in
    // four bytes (peer_demo_disk.h).
    const std::vector<uint8_t> saved = file_bytes(directory / "DEMO.FZF");
    const std::vector<uint8_t> example =
        file_bytes(std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF");
    ASSERT_EQ(saved.size(), example.size());
    EXPECT_EQ(byte_changes(saved, example), PeerDemoChanges);
}

} // namespace

} // namespace sonavel
