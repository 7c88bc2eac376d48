#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "core/file_conditions.h"

namespace sonavel {

bool set_immutable(const std::filesystem::path& path, bool on) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd); // NOLINT(bugprone-unused-return-value): read only: nothing to report
    return done;
}

bool FileSizeLimit::available() {
    return true;
}

FileSizeLimit::FileSizeLimit(Bytes limit) : active(limit != 0) {
    if (!active) return;
    struct rlimit small {};
    getrlimit(RLIMIT_FSIZE, &small);
    saved = small.rlim_cur;
    small.rlim_cur = limit;
    previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
    if (!active) return;
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = saved;
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, previous);
}

int open_named_pipe(const std::filesystem::path& path) {
    if (mkfifo(path.c_str(), 0600) != 0) return -1;
    return open(path.c_str(), O_RDWR | O_NONBLOCK);
}

void close_named_pipe(int descriptor) {
    close(descriptor); // NOLINT(bugprone-unused-return-value): a test's pipe: nothing to report
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
}

} // namespace sonavel
