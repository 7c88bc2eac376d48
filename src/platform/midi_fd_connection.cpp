#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/midi_connection.h"
#include "platform/midi_connection_kinds.h"

namespace sonavel {

namespace {

struct FdState {
    int inFd, outFd;
    bool socket;
    bool serial; // a terminal device, which can tell when its bytes have left
};

FdState* state_of(MidiConnection* connection) {
    return static_cast<FdState*>(connection->state);
}

bool would_block() {
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

int fd_read(MidiConnection* connection, uint8_t* buffer, int size, int timeoutMicroseconds) {
    FdState* s = state_of(connection);
    ssize_t n = read(s->inFd, buffer, size);
    if (n < 0 && would_block() && timeoutMicroseconds > 0) {
        pollfd fd = {s->inFd, POLLIN, 0};
        if (midi_wait_readable(&fd, 1, timeoutMicroseconds) < 0) return -1;
        n = read(s->inFd, buffer, size);
    }
    if (n > 0) return static_cast<int>(n);
    if (n < 0 && would_block()) return 0;
    return -1; // an error, or the end of the stream: the other side has gone
}

int fd_write(MidiConnection* connection, const uint8_t* bytes, int size) {
    FdState* s = state_of(connection);
    ssize_t n =
        s->socket ? send(s->outFd, bytes, size, MSG_NOSIGNAL) : write(s->outFd, bytes, size);
    if (n >= 0) return static_cast<int>(n);
    return would_block() ? 0 : -1;
}

void fd_close(MidiConnection* connection) {
    FdState* s = state_of(connection);
    // NOLINTNEXTLINE(bugprone-unused-return-value): the stream ends here; nothing is left to send
    if (s->outFd != s->inFd) close(s->outFd);
    // NOLINTNEXTLINE(bugprone-unused-return-value): the stream ends here; nothing is left to send
    close(s->inFd);
    delete s;
    delete connection;
}

// A serial port says when its last byte has gone out; a FIFO, a socket or a device file cannot.
void fd_drain(MidiConnection* connection, int extraMicroseconds) {
    FdState* s = state_of(connection);
    if (!s->serial) return midi_drain_by_count(connection, extraMicroseconds);
    tcdrain(s->outFd);
    std::this_thread::sleep_for(std::chrono::microseconds(extraMicroseconds));
}

constexpr MidiConnectionOps FdOps = {fd_read, fd_write, fd_close, fd_drain};

// Sets *error and the failure record from errno; returns -1.
int open_failed(const std::string& path, std::string* error) {
    midi_note_failure(MidiFailureKind::System, errno);
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return -1;
}

// A FIFO is opened for reading and writing so that opening never waits for the other side and the
// stream does not end when a peer closes and reopens it.
int open_device(const std::string& path, int direction, std::string* error) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return open_failed(path, error);
    if (S_ISFIFO(info.st_mode)) direction = O_RDWR;
    int fd = open(path.c_str(), direction | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return open_failed(path, error);
    if (isatty(fd) && !midi_serial_configure(fd, error)) {
        close(fd); // NOLINT(bugprone-unused-return-value): given up unused
        return -1;
    }
    return fd;
}

} // namespace

MidiConnection* midi_fd_connection(int inFd, int outFd, bool socket) {
    return new MidiConnection{&FdOps, new FdState{inFd, outFd, socket, !socket && isatty(outFd)}};
}

MidiConnection* midi_open_path(const char* path, std::string* error) {
    const char* comma = std::strchr(path, ',');
    if (!comma) {
        int fd = open_device(path, O_RDWR, error);
        return fd < 0 ? nullptr : midi_fd_connection(fd, fd, false);
    }
    int in = open_device(std::string(path, comma), O_RDONLY, error);
    if (in < 0) return nullptr;
    int out = open_device(comma + 1, O_WRONLY, error);
    if (out < 0) {
        close(in); // NOLINT(bugprone-unused-return-value): given up unused
        return nullptr;
    }
    return midi_fd_connection(in, out, false);
}

int midi_wait_readable(pollfd* fds, int count, int timeoutMicroseconds) {
    timespec timeout = {timeoutMicroseconds / 1'000'000, (timeoutMicroseconds % 1'000'000) * 1000L};
    int n = ppoll(fds, count, &timeout, nullptr);
    if (n < 0 && errno == EINTR) return 0;
    if (n > 0)
        for (int i = 0; i < count; ++i)
            if (fds[i].revents & (POLLERR | POLLNVAL)) return -1;
    return n;
}

} // namespace sonavel
