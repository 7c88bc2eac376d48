// The replacing file's sync before its rename, seen through a sync call put in its place, and the
// mode of a new file under every umask.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/file_conditions.h"
#include "core/replacing_file.h"

namespace sonavel {

namespace fs = std::filesystem;

namespace {

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What each call of the sync saw: a folder or a file, and what the target held at that moment.
struct SyncCall {
    bool folder;
    bool targetsFile; // the descriptor is the target's own file
    std::string targetText;
};
std::vector<SyncCall> syncCalls;
fs::path syncTarget;
int syncError = 0; // the failure the sync reports; 0 for success

int recorded_sync(int descriptor) {
    struct stat opened {
    }, target{};
    fstat(descriptor, &opened);
    const bool hasTarget = stat(syncTarget.c_str(), &target) == 0;
    syncCalls.push_back(
        {S_ISDIR(opened.st_mode),
         hasTarget && opened.st_ino == target.st_ino && opened.st_dev == target.st_dev,
         file_text(syncTarget)});
    if (!syncError) return 0;
    errno = syncError;
    return -1;
}

// Replaces folder/OLD (holding "old") with "new", syncing through sync; commit's result.
bool replace_old(const fs::path& folder, DiskSync sync) {
    syncTarget = folder / "OLD";
    syncCalls.clear();
    std::ofstream(syncTarget) << "old";
    ReplacingFile file(nullptr, sync);
    EXPECT_TRUE(file.create(check_file_target(syncTarget.string())));
    EXPECT_TRUE(file.write_all("new", 3));
    const bool committed = file.commit();
    if (!committed) {
        EXPECT_EQ(file.failed_step(), ReplaceStep::Write);
        EXPECT_EQ(file.system_error(), syncError);
    }
    return committed;
}

TEST(ReplacingFile, SyncsTheNewFileBeforeTheRenameAndTheFolderAfterIt) {
    ScratchFolder folder("sonavel-replacing");
    syncError = 0;
    ASSERT_TRUE(replace_old(folder.path(), recorded_sync));
    ASSERT_EQ(syncCalls.size(), 2u);
    EXPECT_FALSE(syncCalls[0].folder);
    EXPECT_FALSE(syncCalls[0].targetsFile) << "the temporary file, not the old one";
    EXPECT_EQ(syncCalls[0].targetText, "old") << "synced before the rename";
    EXPECT_TRUE(syncCalls[1].folder);
    EXPECT_EQ(syncCalls[1].targetText, "new") << "the folder after the rename";
    EXPECT_EQ(file_text(folder.path() / "OLD"), "new");
}

TEST(ReplacingFile, AFailedSyncLeavesTheOldFileAndNoTemporaryOne) {
    for (int error : {EIO, ENOSPC, EDQUOT}) {
        SCOPED_TRACE(error);
        ScratchFolder folder("sonavel-replacing");
        syncError = error;
        EXPECT_FALSE(replace_old(folder.path(), recorded_sync));
        EXPECT_EQ(syncCalls.size(), 1u) << "no folder sync after a failure";
        EXPECT_EQ(file_text(folder.path() / "OLD"), "old");
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"OLD"});
    }
    syncError = 0;
}

TEST(ReplacingFile, ADerivedTextIsReplacedWithoutASync) {
    ScratchFolder folder("sonavel-replacing");
    ASSERT_TRUE(replace_old(folder.path(), NoDiskSync));
    EXPECT_EQ(file_text(folder.path() / "OLD"), "new");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"OLD"});
}

// A new file gets the permissions the umask leaves of 0666; a replaced one keeps its own.
TEST(ReplacingFile, ANewFilesModeFollowsTheUmaskAndAnOldOneKeepsItsMode) {
    const struct {
        mode_t umask;
        mode_t oldMode; // 0: no old file
        mode_t mode;
    } cases[] = {
        {022, 0, 0644}, {077, 0, 0600},    {002, 0, 0664},  {0, 0, 0666},
        {027, 0, 0640}, {077, 0640, 0640}, {0, 0600, 0600}, {022, 0604, 0604},
    };
    const mode_t saved = umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.umask) + " " + std::to_string(c.oldMode));
        ScratchFolder folder("sonavel-replacing");
        const fs::path target = folder.path() / "FILE";
        if (c.oldMode) {
            std::ofstream(target) << "old";
            ASSERT_EQ(chmod(target.c_str(), c.oldMode), 0);
        }
        umask(c.umask);
        ReplacingFile file(nullptr, NoDiskSync);
        ASSERT_TRUE(file.create(check_file_target(target.string())));
        ASSERT_TRUE(file.commit());
        umask(022);
        struct stat status {};
        ASSERT_EQ(stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
    }
    umask(saved);
}

} // namespace

} // namespace sonavel
