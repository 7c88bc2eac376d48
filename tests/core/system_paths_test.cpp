// Paths as the system reads them: the folder of a file, on POSIX systems with '/' alone and on
// Windows with '\' and drive letters as well, and names outside ASCII, which the program holds as
// UTF-8, reaching the file system as the names the standard library makes of UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/dump_maker.h"
#include "core/dump_reader.h"
#include "core/dump_writer.h"
#include "core/file_conditions.h"
#include "core/file_target.h"
#include "core/input_file_name.h"
#include "core/system_file.h"

namespace sonavel {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr bool OnWindows = true;
#else
constexpr bool OnWindows = false;
#endif

// The folder a file beside the named one is made in: where a temporary file goes before it
// replaces the file, and what is synced after it.
TEST(SystemPaths, TheFolderOfAPathOnEachSystem) {
    const struct {
        const char* path;
        const char* posix;
        const char* windows;
    } cases[] = {
        {"x", ".", "."},
        {"a/b", "a", "a"},
        {"/x", "/", "/"},
        {"a\\b", ".", "a"},
        {"dir\\sub/x", "dir\\sub", "dir\\sub"},
        {"C:\\x", ".", "C:\\"},
        {"C:\\a\\x", ".", "C:\\a"},
        {"C:/a/x", "C:/a", "C:/a"},
        {"C:x", ".", "C:."}, // the drive's current folder
        {"\\\\server\\share\\x", ".", "\\\\server\\share\\"},
        {"\\\\server\\share\\a\\x", ".", "\\\\server\\share\\a"},
        {"\\x", ".", "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folder_of(c.path), OnWindows ? c.windows : c.posix);
    }
}

TEST(SystemPaths, ANameEndingInAFolderSeparatorNamesAFolder) {
    EXPECT_TRUE(ends_in_separator("dir/"));
    EXPECT_EQ(ends_in_separator("dir\\"), OnWindows);
    EXPECT_FALSE(ends_in_separator("dir"));
    EXPECT_EQ(check_file_target("dir\\").error,
              OnWindows ? FileTargetError::NamesFolder : FileTargetError::None);
}

std::string text_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dump in a folder and under a name outside ASCII is written, found, read and replaced under the
// names the standard library makes of the UTF-8 text.
TEST(SystemPaths, NamesOutsideAsciiAreUtf8) {
    ScratchFolder scratch("sonavel-paths");
    const fs::path folder = scratch.path() / fs::path(u8"Klänge ✓");
    const fs::path dump = folder / fs::path(u8"Ära Ω.FZV");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string folderName = utf8_path(folder);
    const std::string dumpName = folderName + "/" + "\xC3\x84ra \xCE\xA9.FZV";
    ASSERT_EQ(write_dump("kind voice\npcm 2", dumpName), "");
    EXPECT_TRUE(fs::is_regular_file(dump)) << "the maker's file under the name";
    ParameterImage image{};
    EXPECT_EQ(read_dump_file(dumpName, image).error, DumpReadError::None);
    const std::string otherCase = folderName + "/" + "\xC3\x84ra \xCE\xA9.fzv";
    EXPECT_EQ(read_dump_file(resolve_input_name(otherCase), image).error, DumpReadError::None);
    const std::string text = folderName + "/" + "\xC3\xBC" + "bersicht.txt";
    ASSERT_EQ(write_whole_file(text, "first").error, DumpWriteError::None);
    ASSERT_EQ(write_whole_file(text, "second").error, DumpWriteError::None);
    EXPECT_EQ(text_of(folder / fs::path(u8"übersicht.txt")), "second");
    EXPECT_EQ(scratch.entries().size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "no temporary file left";
}

} // namespace

} // namespace sonavel
