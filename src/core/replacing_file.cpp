#include "core/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace sonavel {

ReplacingFile::~ReplacingFile() {
    // NOLINTNEXTLINE(bugprone-unused-return-value): the temporary is given up and removed
    if (fd >= 0) close(fd);
    if (!temporaryName.empty()) {
        // NOLINTNEXTLINE(bugprone-unused-return-value): at worst a stray temporary stays
        unlink(temporaryName.c_str());
        forget_temporary();
    }
}

bool ReplacingFile::fail(ReplaceStep step, int error) {
    failedStep = step;
    systemError = error;
    return false;
}

void ReplacingFile::forget_temporary() {
    if (watch) watch->ended(temporaryName.c_str());
    temporaryName.clear();
}

bool ReplacingFile::create(const FileTarget& target) {
    targetPath = target.path;
    // Next to the target, so that the rename never crosses file systems.
    std::string name = folder_of(targetPath) + "/FZXXXXXX";
    fd = mkstemp(name.data());
    if (fd < 0) return fail(ReplaceStep::Create, errno);
    temporaryName = name;
    if (watch) watch->created(temporaryName.c_str());
    mode_t mode = target.mode;
    if (!target.exists) {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // A file another user owns keeps its owner, or is not replaced; its group is kept where the
    // user may give it.
    if (target.exists && target.owner != geteuid() && fchown(fd, target.owner, target.group) != 0)
        return fail(ReplaceStep::KeepOwner, errno);
    // NOLINTNEXTLINE(bugprone-unused-return-value): a group the user may not give stays the user's
    if (target.exists && target.group != getegid()) fchown(fd, uid_t(-1), target.group);
    // A file system without modes (FAT) may refuse the mode; the data is whole.
    // NOLINTNEXTLINE(bugprone-unused-return-value)
    fchmod(fd, mode); // after the owner, whose change clears set-id bits
    return true;
}

bool ReplacingFile::write_all(const void* data, size_t count) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t done = 0; done < count;) {
        const ssize_t put = write(fd, bytes + done, count - done);
        if (put <= 0) return fail(ReplaceStep::Write, put < 0 ? errno : 0);
        done += size_t(put);
    }
    return true;
}

// Unsynced, the temporary file is exchanged with an existing target, which then goes under the
// temporary name: ext4 flushes a file renamed over another one (a guard for programs that never
// sync), which would make a derived text wait for the disk all the same. Where there is no target
// or the file system cannot exchange, a rename does it.
bool ReplacingFile::take_target_name() {
    if (!diskSync && renameat2(AT_FDCWD, temporaryName.c_str(), AT_FDCWD, targetPath.c_str(),
                               RENAME_EXCHANGE) == 0) {
        // The old file; at worst it stays under the temporary name.
        // NOLINTNEXTLINE(bugprone-unused-return-value)
        unlink(temporaryName.c_str());
        return true;
    }
    return rename(temporaryName.c_str(), targetPath.c_str()) == 0;
}

bool ReplacingFile::commit() {
    // Closed also when the sync fails, so that no descriptor is left open.
    const int syncFailure = !diskSync || diskSync(fd) == 0 ? 0 : errno;
    const int closeFailure = close(fd) == 0 ? 0 : errno;
    fd = -1;
    if (syncFailure || closeFailure)
        return fail(ReplaceStep::Write, syncFailure ? syncFailure : closeFailure);
    if (!take_target_name()) return fail(ReplaceStep::Rename, errno);
    forget_temporary();
    if (!diskSync) return true;
    // The rename itself lasts once the folder is synced.
    int folder = open(folder_of(targetPath).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        diskSync(folder);
        close(folder); // NOLINT(bugprone-unused-return-value): read only: nothing to report
    }
    return true;
}

} // namespace sonavel
