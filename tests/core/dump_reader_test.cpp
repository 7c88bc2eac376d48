// Reading dump files through the core alone: the blocks read, and the error value of every file
// that cannot be read.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/dump_maker.h"
#include "core/dump_reader.h"
#include "core/file_conditions.h"

namespace sonavel {

namespace fs = std::filesystem;

namespace {

const char* const Missing = "";
const char* const Folder = "folder";

TEST(DumpReader, ReadsTheParameterBlocksOrSaysWhyNot) {
    const struct {
        const char* description; // or Missing: no such file; Folder: a folder of that name
        DumpReadError error;
        int systemError;
        int blocksRead;
    } cases[] = {
        {Missing, DumpReadError::CannotOpen, ENOENT, 0},
        {Folder, DumpReadError::CannotOpen, EISDIR, 0},
        {"kind voice\ntruncate 0", DumpReadError::Empty, 0, 0},
        {"kind voice\ntruncate 1023", DumpReadError::TooShort, 0, 0},
        {"kind voice\nheader magic1=0x9069", DumpReadError::NotADump, 0, 0},
        {"kind voice\nheader magic2=0 version=2", DumpReadError::NotADump, 0, 0}, // magic first
        {"kind voice\nheader version=2", DumpReadError::WrongVersion, 0, 0},
        {"kind full\nheader bankCount=2 voiceCount=96", DumpReadError::TooLarge, 0, 0},
        {"kind bank\nvoices 9\ntruncate 3000", DumpReadError::Incomplete, 0, 0},
        {"kind full\nbanks 2\nvoices 5\npcm 3", DumpReadError::None, 0, 4},
        {"kind full\nbanks 0\nvoices 0", DumpReadError::None, 0, 1}, // the first block all the same
        {"kind voice", DumpReadError::None, 0, 1},
        {"kind 7\nvoices 8\npcm 2", DumpReadError::None, 0, 1}, // an unknown kind: one block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description == Missing ? "missing" : c.description);
        ScratchFolder folder("sonavel-reader");
        const fs::path path = folder.path() / "IN";
        if (c.description == Folder) {
            fs::create_directory(path);
        } else if (c.description != Missing) {
            ASSERT_EQ(write_dump(c.description, path.string()), "");
        }
        ParameterImage image{};
        const DumpReadResult result = read_dump_file(path.string(), image);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.systemError, c.systemError);
        EXPECT_EQ(result.blocksRead, c.blocksRead);
    }
}

// A reader that takes what there is after a failed check (as the simulated sampler does) reads on
// without passing the image's end, and learns how many bytes arrived.
TEST(DumpReader, FurtherBlocksStopAtTheImageAndCountWhatArrived) {
    const struct {
        const char* description;
        DumpReadError opened, further;
        size_t bytes;
    } cases[] = {
        {"kind full\nbanks 2\nvoices 5\ntruncate 2500", DumpReadError::None,
         DumpReadError::Incomplete, 2500},
        {"kind full\npcm 40\nheader bankCount=2 voiceCount=96", DumpReadError::TooLarge,
         DumpReadError::None, ImageSize},
        {"kind bank\nvoices 4\nheader version=2", DumpReadError::WrongVersion, DumpReadError::None,
         2 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        ScratchFolder folder("sonavel-reader");
        const fs::path path = folder.path() / "IN";
        ASSERT_EQ(write_dump(c.description, path.string()), "");
        ParameterImage image{};
        DumpFileReader reader;
        EXPECT_EQ(reader.open(path.string(), image), c.opened);
        EXPECT_EQ(reader.read_further_blocks(image), c.further);
        EXPECT_EQ(reader.bytes_read(), c.bytes);
    }
}

// A text that goes with a dump is kept off that dump under any of its names, and off every other
// dump; anything else may be written.
TEST(DumpReader, RefusesACompanionTextOverADump) {
    ScratchFolder folder("sonavel-companion");
    const fs::path dump = folder.path() / "IN.FZV";
    ASSERT_EQ(write_dump("kind voice", dump.string()), "");
    ASSERT_EQ(write_dump("kind bank", (folder.path() / "OTHER.FZB").string()), "");
    fs::create_symlink("IN.FZV", folder.path() / "LINK");
    std::FILE* text = std::fopen((folder.path() / "OLD.TXT").string().c_str(), "w");
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(std::fputs("an old listing\n", text) >= 0 && std::fclose(text) == 0, true);
    const CompanionRefusal words{"the dump", "a dump"};
    const struct {
        const char* name; // in the folder
        const char* refusal;
    } cases[] = {
        {"IN.FZV", "the dump"},  {"./IN.FZV", "the dump"}, {"LINK", "the dump"},
        {"OTHER.FZB", "a dump"}, {"OLD.TXT", nullptr},     {"NEW.TXT", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* refusal =
            companion_refusal((folder.path() / c.name).string(), dump.string(), words);
        EXPECT_STREQ(refusal ? refusal : "(none)", c.refusal ? c.refusal : "(none)");
    }
}

} // namespace

} // namespace sonavel
