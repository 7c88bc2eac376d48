#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/midi_connection.h"
#include "platform/midi_connection_kinds.h"

MidiConnection* midi_open_tcp(const char* hostAndPort, std::string* error) {
    const char* colon = std::strrchr(hostAndPort, ':');
    if (!colon) {
        *error = std::string("tcp:") + hostAndPort + ": HOST:PORT expected";
        return nullptr;
    }
    std::string host(hostAndPort, colon);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int failure = getaddrinfo(host.c_str(), colon + 1, &hints, &found)) {
        *error = std::string("tcp:") + hostAndPort + ": " + gai_strerror(failure);
        return nullptr;
    }
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            *error = std::string("tcp:") + hostAndPort + ": " + std::strerror(errno);
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) return nullptr;
    int on = 1; // MIDI bytes go out one message at a time; no waiting to fill a segment
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return midi_fd_connection(fd, fd, true, std::string("tcp:") + hostAndPort);
}
