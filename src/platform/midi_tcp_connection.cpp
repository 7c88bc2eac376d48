#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/midi_connection.h"
#include "platform/midi_connection_kinds.h"

namespace sonavel {

namespace {

// The device opens when a transfer first needs it; an unreachable host must not freeze the program.
constexpr int ConnectTimeoutMilliseconds = 3000;

// Connects the non-blocking socket fd; false with errno set when that fails or takes too long.
bool connect_within_timeout(int fd, const addrinfo* address) {
    if (connect(fd, address->ai_addr, address->ai_addrlen) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd p = {fd, POLLOUT, 0};
    int ready = poll(&p, 1, ConnectTimeoutMilliseconds);
    if (ready <= 0) {
        errno = ready == 0 ? ETIMEDOUT : errno;
        return false;
    }
    int failure = 0;
    socklen_t length = sizeof failure;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length);
    errno = failure;
    return failure == 0;
}

} // namespace

MidiConnection* midi_open_tcp(const char* hostAndPort, std::string* error) {
    const char* colon = std::strrchr(hostAndPort, ':');
    if (!colon) {
        midi_note_failure(MidiFailureKind::BadName);
        *error = std::string("tcp:") + hostAndPort + ": HOST:PORT expected";
        return nullptr;
    }
    std::string host(hostAndPort, colon);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int failure = getaddrinfo(host.c_str(), colon + 1, &hints, &found)) {
        // A port that is neither a number nor a known service name is a malformed name.
        midi_note_failure(failure == EAI_SERVICE ? MidiFailureKind::BadName
                                                 : MidiFailureKind::HostUnknown,
                          failure);
        *error = std::string("tcp:") + hostAndPort + ": " + gai_strerror(failure);
        return nullptr;
    }
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0 || !connect_within_timeout(fd, a)) {
            midi_note_failure(MidiFailureKind::System, errno);
            *error = std::string("tcp:") + hostAndPort + ": " + std::strerror(errno);
            if (fd >= 0) close(fd); // NOLINT(bugprone-unused-return-value): given up unused
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) return nullptr;
    int on = 1; // MIDI bytes go out one message at a time; no waiting to fill a segment
    // NOLINTNEXTLINE(bugprone-unused-return-value): without it bytes only wait a little longer
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return midi_fd_connection(fd, fd, true);
}

} // namespace sonavel
