// The folder of a path, as the files written beside another are made in it; and what a target
// holds, which decides whether a write may replace it, on each system.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "core/file_conditions.h"
#include "core/file_target.h"

namespace sonavel {

namespace {

namespace fs = std::filesystem;

// The folder a file beside the named one is made in, and the folder synced after a rename: a name
// at the root has the root for its folder, not an empty name that opens nothing.
TEST(FileTarget, TheFolderOfAPath) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"x", "."}, {"", "."},      {"a/b", "a"}, {"a/b/c", "a/b"}, {"/x", "/"},
        {"/", "/"}, {"/a/x", "/a"}, {"./x", "."}, {"../x", ".."},   {"a/", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folder_of(c.path), c.folder);
    }
}

#ifdef _WIN32
constexpr const char* Device = "NUL";
#else
constexpr const char* Device = "/dev/null";
#endif

// A new name and a file the user may write are targets; a folder, a device and a read-only file
// (its write permissions taken away: the read-only attribute on Windows) are refused.
TEST(FileTarget, WhatIsAtTheNameDecidesWhetherItMayBeReplaced) {
    ScratchFolder scratch("sonavel-target");
    const fs::path folder = scratch.path();
    std::ofstream(folder / "DUMP") << "dump";
    std::ofstream(folder / "LOCKED") << "locked";
    fs::create_directory(folder / "DIR");
    const fs::perms writable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(folder / "LOCKED", writable, fs::perm_options::remove);
    const struct {
        std::string name;
        FileTargetError error;
        int systemError;
        bool exists;
    } cases[] = {
        {(folder / "NEW").string(), FileTargetError::None, 0, false},
        {(folder / "DUMP").string(), FileTargetError::None, 0, true},
        {(folder / "LOCKED").string(), FileTargetError::NotWritable, EACCES, false},
        {(folder / "DIR").string(), FileTargetError::NamesFolder, EISDIR, false},
        {Device, FileTargetError::NotRegular, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileTarget target = check_file_target(c.name);
        EXPECT_EQ(target.error, c.error);
        EXPECT_EQ(target.systemError, c.systemError);
        EXPECT_EQ(target.exists, c.exists);
        EXPECT_EQ(target.path, c.error == FileTargetError::None ? c.name : "");
    }
    fs::permissions(folder / "LOCKED", writable, fs::perm_options::add); // removable again
}

} // namespace

} // namespace sonavel
