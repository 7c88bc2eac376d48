// The folder of a path, as the files written beside another are made in it.
#include <gtest/gtest.h>

#include "core/file_target.h"

namespace sonavel {

namespace {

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

} // namespace

} // namespace sonavel
