// The system's files on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/file_target.h"
#include "core/system_file.h"

namespace sonavel {

namespace {

constexpr int MaxLinkHops = 40; // as the system's own limit for one path

} // namespace

size_t path_root_length(const std::string& path) {
    return !path.empty() && path[0] == '/' ? 1 : 0;
}

std::filesystem::path file_system_path(const std::string& path) {
    return path;
}

std::string utf8_path(const std::filesystem::path& path) {
    return path.string();
}

int open_for_reading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

RegularInput open_regular_input(const std::string& path) {
    RegularInput input;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        input.systemError = errno;
        return input;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A folder opens for reading, and would then pass for an empty file.
        const bool folder = S_ISDIR(info.st_mode);
        input.systemError = folder ? EISDIR : 0;
        input.notRegular = !folder;
        close(fd); // NOLINT(bugprone-unused-return-value): read only: nothing to report
        return input;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    input.descriptor = fd;
    input.size = info.st_size;
    return input;
}

long long read_once_at(int descriptor, long long offset, void* data, size_t count) {
    return pread(descriptor, data, count, off_t(offset));
}

bool can_position(int descriptor) {
    return lseek(descriptor, 0, SEEK_CUR) >= 0;
}

long long write_some(int descriptor, const void* data, size_t count) {
    return write(descriptor, data, count);
}

int close_file(int descriptor) {
    return close(descriptor);
}

int remove_file(const std::string& path) {
    return unlink(path.c_str());
}

bool follow_links(std::string& path, int& systemError) {
    for (int hop = 0; hop < MaxLinkHops; hop++) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) {
            systemError = errno;
            return false;
        }
        std::string next(target, size_t(length));
        path = next[0] == '/' ? next : folder_of(path) + "/" + next;
    }
    systemError = ELOOP;
    return false;
}

TargetFacts inspect_target(const std::string& path) {
    TargetFacts facts;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return facts; // a new file
    if (S_ISDIR(info.st_mode)) {
        facts.kind = TargetKind::Folder;
        return facts;
    }
    if (!S_ISREG(info.st_mode)) {
        facts.kind = TargetKind::Other;
        return facts;
    }
    facts.kind = TargetKind::Regular;
    // Even where the system lets this user write everything, a file without a write permission is
    // one its owner protected.
    if (access(path.c_str(), W_OK) != 0)
        facts.writeError = errno;
    else if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        facts.writeError = EACCES;
    facts.keeping = {info.st_uid, info.st_gid, info.st_mode & 07777};
    return facts;
}

int create_temporary_file(const std::string& folder, std::string& name) {
    name = folder + "/FZXXXXXX";
    return mkstemp(name.data());
}

int keep_owner_and_mode(int descriptor, bool exists, const FileKeeping& old) {
    mode_t mode = old.mode;
    if (!exists) {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // A file another user owns keeps its owner, or is not replaced; its group is kept where the
    // user may give it.
    if (exists && old.owner != geteuid() && fchown(descriptor, old.owner, old.group) != 0)
        return errno;
    // NOLINTNEXTLINE(bugprone-unused-return-value): a group the user may not give stays the user's
    if (exists && old.group != getegid()) fchown(descriptor, uid_t(-1), old.group);
    // A file system without modes (FAT) may refuse the mode; the data is whole.
    // NOLINTNEXTLINE(bugprone-unused-return-value)
    fchmod(descriptor, mode); // after the owner, whose change clears set-id bits
    return 0;
}

int sync_to_disk(int descriptor) {
    return fsync(descriptor);
}

// Unsynced, the new file is exchanged with an existing target, which then goes under the new
// file's name and is removed: ext4 flushes a file renamed over another one (a guard for programs
// that never sync), which would make a derived text wait for the disk all the same. Where there is
// no target or the file system cannot exchange, a rename does it. Synced, the rename lasts once
// the folder is synced.
bool replace_file(const std::string& from, const std::string& to, int (*sync)(int descriptor)) {
    if (!sync && renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        // NOLINTNEXTLINE(bugprone-unused-return-value): at worst the old file stays under that name
        unlink(from.c_str()); // the old file
        return true;
    }
    if (rename(from.c_str(), to.c_str()) != 0) return false;
    if (!sync) return true;
    const int folder = open(folder_of(to).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        sync(folder);  // the file is in place; this only hastens the rename to the disk
        close(folder); // NOLINT(bugprone-unused-return-value): read only: nothing to report
    }
    return true;
}

} // namespace sonavel
