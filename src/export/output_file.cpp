#include "export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/file_target.h"

namespace sonavel {

OutputFile::~OutputFile() {
    // NOLINTNEXTLINE(bugprone-unused-return-value): the temporary is given up and removed
    if (fd_ >= 0) close(fd_);
    if (temporary_.empty()) return;
    unlink(temporary_.c_str()); // NOLINT(bugprone-unused-return-value): at worst a stray temporary
    forget_temporary();
}

void OutputFile::forget_temporary() {
    if (watch_) watch_->ended(temporary_.c_str());
    temporary_.clear();
}

bool OutputFile::create(const std::string& folder) {
    std::string name = folder + "/.sonavel-XXXXXX";
    fd_ = mkstemp(name.data());
    if (fd_ < 0) return false;
    temporary_ = name;
    if (watch_) watch_->created(temporary_.c_str());
    // The permissions a new file gets, not mkstemp's private ones.
    const mode_t mask = umask(0);
    umask(mask);
    // A file system without modes (FAT) may refuse the mode; the data is whole.
    // NOLINTNEXTLINE(bugprone-unused-return-value)
    fchmod(fd_, 0666 & ~mask);
    return true;
}

// Not synced one by one: an export writes many files, and a write that fails shows in write or
// close already; the temporary name keeps what a crash leaves from passing for a finished file.
bool OutputFile::commit(const std::string& path, bool replace) {
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!closed) return false;
    int renamed =
        replace ? rename(temporary_.c_str(), path.c_str())
                : renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    // File systems that cannot rename without replacing: look first, then rename.
    if (renamed != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        struct stat status;
        if (lstat(path.c_str(), &status) == 0) {
            errno = EEXIST;
            return false;
        }
        renamed = rename(temporary_.c_str(), path.c_str());
    }
    if (renamed != 0) return false;
    forget_temporary();
    return true;
}

bool write_text_file(const std::string& path, const std::string& text, bool replace,
                     const TemporaryFileWatch* watch) {
    OutputFile file(watch);
    if (!file.create(folder_of(path))) return false;
    for (size_t done = 0; done < text.size();) {
        const ssize_t put = write(file.descriptor(), text.data() + done, text.size() - done);
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return file.commit(path, replace);
}

} // namespace sonavel
