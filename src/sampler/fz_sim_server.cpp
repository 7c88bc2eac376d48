#include "sampler/fz_sim_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "core/fz_messages.h"

namespace sonavel {

namespace {

constexpr int IdlePollMilliseconds = 100;

bool write_all(int fd, const uint8_t* bytes, int size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= int(n);
    }
    return true;
}

// Writes bytes to path; false, errno saying why, when they are not all there.
bool save_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // An empty upload has no bytes to point at, and fwrite takes no null pointer.
    const bool whole =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && whole;
}

void save_upload(FzSimServer& server) {
    const FzSimulator& sim = server.cable.sampler;
    if (sim.uploadsClosed == server.uploadsSaved) return;
    server.uploadsSaved = sim.uploadsClosed;
    if (!server.savePath.empty() && !save_bytes(server.savePath, sim.received))
        std::fprintf(stderr, "fz-sim: cannot write %s: %s\n", server.savePath.c_str(),
                     std::strerror(errno));
    std::printf("upload: kind %d, %d banks, %d voices, %zu bytes\n", sim.uploadKind,
                sim.uploadBanks, sim.uploadVoices, sim.received.size());
    // NOLINTNEXTLINE(bugprone-unused-return-value): a reader that is gone cannot be told
    std::fflush(stdout);
}

// True once a transfer has ended: the sampler is idle again after a CLOSE.
bool transfer_ended(FzSimServer& server) {
    const FzSimulator& sim = server.cable.sampler;
    const long seen = long(sim.commands.size());
    bool closed = false;
    for (long i = server.lastCommands; i < seen; ++i) closed |= sim.commands[size_t(i)] == FzClose;
    server.lastCommands = seen;
    return closed && sim.state == SimIdle;
}

constexpr char BusyText[] = "fz-sim: busy with another peer\n";

void turn_away(int listener) {
    const int peer = accept(listener, nullptr, nullptr);
    if (peer < 0) return;
    write_all(peer, reinterpret_cast<const uint8_t*>(BusyText), sizeof BusyText - 1);
    close(peer); // NOLINT(bugprone-unused-return-value): the busy notice is all it gets
}

int poll_timeout(const MidiCable& cable) {
    const int64_t next = cable_next_arrival(cable);
    if (next < 0) return IdlePollMilliseconds;
    const int64_t wait = next - cable_now(cable);
    return wait <= 0 ? 0 : int((wait + 999) / 1000);
}

// The peer has gone; what it sent last may still be on the wire (the CLOSE of an upload, say). The
// sampler hears all of it, so that nothing the peer sent is lost; its answers go nowhere.
int peer_gone(FzSimServer& server) {
    uint8_t discarded[512];
    while (!server.cable.toSampler.empty()) {
        const int64_t wait = cable_next_arrival(server.cable) - cable_now(server.cable);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
        while (cable_receive(server.cable, discarded, sizeof discarded) > 0) {
        }
    }
    save_upload(server);
    return 0;
}

} // namespace

int fz_sim_serve(FzSimServer& server, int fd, int outFd) {
    if (outFd < 0) outFd = fd;
    uint8_t buffer[512];
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {server.busyListener, POLLIN, 0}};
        const int ready = poll(p, server.busyListener < 0 ? 1 : 2, poll_timeout(server.cable));
        if (ready < 0 && errno != EINTR) return -1;
        if (ready > 0 && p[1].revents) turn_away(server.busyListener);
        if (ready > 0 && p[0].revents) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return peer_gone(server);
            if (n > 0) cable_send(server.cable, buffer, int(n));
        }
        for (int got; (got = cable_receive(server.cable, buffer, sizeof buffer)) > 0;)
            if (!write_all(outFd, buffer, got)) return peer_gone(server);
        save_upload(server);
        if (cable_vanished(server.cable)) return 0; // the interface has gone: so has its stream
        if (transfer_ended(server) && server.once) return 1;
    }
}

} // namespace sonavel
