// Loading dump files in process on the batch machine: what the loader reads, and every message it
// gives.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/dump_maker.h"
#include "core/upper_case.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "input/batch_session.h"
#include "input/keyboard.h"
#include "platform/batch.h"
#include "session/view_state.h"

namespace sonavel {

namespace fs = std::filesystem;

namespace {

struct DumpLoaderTest : BatchSession {
    fs::path folder;

    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("sonavel-loader-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        clear_parameter_image();
        viewState = ViewState{};
    }

    void TearDown() override {
        BatchSession::TearDown();
        fs::remove_all(folder);
    }

    std::string dump(const std::string& name, const std::string& description) {
        std::string path = (folder / name).string();
        EXPECT_EQ(write_dump(description, path), "");
        return path;
    }

    // The texts of the boxes shown, in order.
    static std::vector<std::string> boxes() { return batch_messages(); }
};

TEST_F(DumpLoaderTest, ReadsTheParameterBlocksTheHeaderAnnounces) {
    const struct {
        const char* description;
        int blocksRead;
        const char* readingNotice; // null when only the first block is read
    } cases[] = {
        {"kind full\nbanks 2\nvoices 5\npcm 3", 4, "Reading (4 blocks)...."},
        {"kind bank\nvoices 9\npcm 116", 4, "Reading (4 blocks)...."},
        {"kind full\nbanks 0\nvoices 0", 1, nullptr}, // n = -1 reads nothing
        {"kind voice", 1, nullptr},                   // exactly 1024 bytes
        {"kind effect", 1, nullptr},
        {"kind full\nbanks 25", 25, "Reading (25 blocks)...."}, // the whole image
    };
    for (const auto& c : cases) {
        start("");
        std::string path = dump("case.fzf", c.description);
        EXPECT_TRUE(load_dump_file(path.c_str())) << c.description;
        EXPECT_EQ(viewState.blocksRead, c.blocksRead) << c.description;
        std::vector<std::string> expected = {"Opening input file " + upper_case(path) + "...."};
        if (c.readingNotice) expected.push_back(c.readingNotice);
        EXPECT_EQ(boxes(), expected) << c.description;
        batch_finish();
    }
}

TEST_F(DumpLoaderTest, FillsTheImageAndTheHeaderCopyFromTheFile) {
    start("");
    std::string path = dump("PARAMS.FZP", R"(
        kind full
        banks 2
        voices 5
        bank 2 bankName="SECOND"
        voice 5 voiceName="FIFTH"
        pcm 1
        header openCount=7
    )");
    ASSERT_TRUE(load_dump_file(path.c_str()));
    EXPECT_EQ(dumpHeader.kind, FullDump);
    EXPECT_EQ(dumpHeader.bankCount, 2);
    EXPECT_EQ(dumpHeader.voiceCount, 5);
    EXPECT_EQ(dumpHeader.lengthBlocks, 5);
    EXPECT_EQ(dumpHeader.openCount, 7);
    viewState.bankCount = 2;
    EXPECT_EQ(std::string(bank_at(2).bankName, 12), "SECOND      ");
    EXPECT_EQ(std::string(voice_at(5).voiceName, 12), "FIFTH       ");
    EXPECT_EQ(parameterImage.bytes[4 * 1024], 0); // the sample block stays in the file
}

TEST_F(DumpLoaderTest, OpensANameThatDiffersOnlyInCase) {
    start("");
    dump("demo.fzb", "kind bank\nbank 1 bankName=\"LOWER\"");
    std::string typed = (folder / "DEMO.FZB").string();
    EXPECT_TRUE(load_dump_file(typed.c_str()));
    EXPECT_EQ(std::string(bank_at(1).bankName, 5), "LOWER");
}

TEST_F(DumpLoaderTest, RefusesWhatItCannotLoadAndConsumesTheKey) {
    const char* const Missing = "";
    const char* const Folder = "folder";
    const char* const Pipe = "pipe";
    const struct {
        const char* description; // or Missing: no such file; Folder, Pipe: a folder, a named pipe
        const char* message;
    } cases[] = {
        {Missing,
         " Problems opening the input file. \n No such file or directory \n Press any PC key. "},
        {Folder, " Problems opening the input file. \n Is a directory \n Press any PC key. "},
        // Refused at once: no writer ever comes.
        {Pipe, " Problems opening the input file. \n Not a regular file \n Press any PC key. "},
        {"kind voice\ntruncate 0", " Input file is empty. \n Press any PC key. "},
        {"kind voice\ntruncate 1023",
         " Input file is too short to be a dump (1023 bytes). \n Press any PC key. "},
        {"kind 7\nvoices 8\npcm 2",
         " Input file is a dump of unknown kind 7. \n File load aborted. \n Press any PC key. "},
        {"kind voice\nheader magic1=0x9069",
         " Input file is not an Orvalt dump file. \n Press any PC key. "},
        {"kind voice\nheader magic2=0",
         " Input file is not an Orvalt dump file. \n Press any PC key. "},
        {"kind voice\nheader magic2=0 version=2", // the magic words are checked first
         " Input file is not an Orvalt dump file. \n Press any PC key. "},
        {"kind voice\nheader version=2",
         " Orvalt dump file version mismatch. \n File load aborted. \n Press any PC key. "},
        {"kind full\nheader bankCount=2 voiceCount=96",
         " Input file holds more parameter data than Sonavel can hold. \n Press any PC key. "},
        {"kind bank\nheader voiceCount=97",
         " Input file holds more parameter data than Sonavel can hold. \n Press any PC key. "},
    };
    for (const auto& c : cases) {
        start("Space x");
        std::string path = (folder / "bad.fzv").string();
        if (c.description == Folder)
            fs::create_directory(path);
        else if (c.description == Pipe)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else if (c.description != Missing)
            dump("bad.fzv", c.description);
        EXPECT_FALSE(load_dump_file(path.c_str())) << c.message;
        ASSERT_EQ(boxes().size(), 2u) << c.message;
        EXPECT_EQ(boxes()[1], c.message);
        RawKey raw;
        EXPECT_EQ(read_key(&raw), 'x') << "the key that closed the message is consumed";
        EXPECT_EQ(baseWindow->above, nullptr) << "every box is closed";
        batch_finish();
        fs::remove_all(path);
    }
}

TEST_F(DumpLoaderTest, AFileThatEndsInsideItsParameterBlocksEndsTheProgram) {
    start("Space");
    std::string path = dump("short.fzp", "kind full\nbanks 2\nvoices 5\ntruncate 3000");
    try {
        load_dump_file(path.c_str());
        FAIL() << "the loader returned";
    } catch (const BatchExit& exit) {
        EXPECT_EQ(exit.status, 1);
    }
    ASSERT_GE(boxes().size(), 3u);
    EXPECT_EQ(boxes()[2], "Input file is incomplete.");
}

TEST_F(DumpLoaderTest, InsideASessionAFileCutInItsParameterBlocksIsRefusedLikeAnyOther) {
    start("Space x");
    std::string path = dump("short.fzp", "kind full\nbanks 2\nvoices 5\ntruncate 3000");
    EXPECT_FALSE(load_dump_file(path.c_str(), false));
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[2], " Input file is incomplete. \n Press any PC key. ");
    RawKey raw;
    EXPECT_EQ(read_key(&raw), 'x');
    EXPECT_EQ(baseWindow->above, nullptr);
}

} // namespace

} // namespace sonavel
