// fz-sim: the simulated sampler served over a pseudo-terminal, a FIFO pair or TCP.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sampler/fz_sim_server.h"
#include "sampler/sim_setup.h"

using namespace sonavel;

namespace {

const char* const Usage =
    "usage: fz-sim [--pty | --tcp PORT | --fifo READ WRITE] [--save FILE] [--once] [SETUP]\n"
    "  Serves a simulated FZ-1/10M. SETUP is [DUMPFILE][,OPTION]... (fast, channel=N, kind=N,\n"
    "  banks=N, voices=N, badsum=N, from=M, random=P, seed=S, erropen, errdata=N, silent=N,\n"
    "  noise, foreign, unplug=N, vanish=N, samples, garble=MS, drop=MS, loop); in DUMPFILE\n"
    "  \\, \\@ and \\\\ stand for , @ and \\.\n"
    "  --pty prints the terminal to open, --tcp 0 the port it took; --tcp serves one peer at a\n"
    "  time and tells others it is busy.\n"
    "  --save writes the bytes of every upload to FILE; --once ends after one transfer.\n";

int fail(const char* what) {
    std::perror(what);
    return 1;
}

int serve_pty(FzSimServer& server) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) || unlockpt(master)) return fail("pseudo-terminal");
    const char* name = ptsname(master);
    // Held open so that the terminal stays raw and the master does not see a hang-up between
    // clients.
    const int slave = open(name, O_RDWR | O_NOCTTY);
    termios raw;
    if (slave < 0 || tcgetattr(slave, &raw)) return fail(name);
    cfmakeraw(&raw);
    // A terminal that is not raw would change the bytes on their way.
    if (tcsetattr(slave, TCSANOW, &raw)) return fail(name);
    std::printf("pty %s\n", name);
    // NOLINTNEXTLINE(bugprone-unused-return-value): a reader that is gone cannot be told
    std::fflush(stdout);
    const int result = fz_sim_serve(server, master, -1);
    // NOLINTNEXTLINE(bugprone-unused-return-value): the stream ends here; nothing is left to send
    close(slave);
    // NOLINTNEXTLINE(bugprone-unused-return-value): the stream ends here; nothing is left to send
    close(master);
    return result < 0;
}

int serve_fifos(FzSimServer& server, const char* readPath, const char* writePath) {
    for (const char* path : {readPath, writePath})
        if (mkfifo(path, 0600) && errno != EEXIST) return fail(path);
    // Opened for reading and writing, so that neither open waits for the peer.
    const int in = open(readPath, O_RDWR);
    const int out = open(writePath, O_RDWR);
    if (in < 0 || out < 0) return fail("fifo");
    std::printf("fifo %s %s\n", readPath, writePath);
    // NOLINTNEXTLINE(bugprone-unused-return-value): a reader that is gone cannot be told
    std::fflush(stdout);
    const int result = fz_sim_serve(server, in, out);
    // NOLINTNEXTLINE(bugprone-unused-return-value): the stream ends here; nothing is left to send
    close(in);
    // NOLINTNEXTLINE(bugprone-unused-return-value): the stream ends here; nothing is left to send
    close(out);
    return result < 0;
}

// A port number 0-65535 (0: any free port), nothing else after it.
bool parse_port(const char* text, int* port) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < 0 || value > 65535) return false;
    *port = int(value);
    return true;
}

int serve_tcp(FzSimServer& server, int port) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    // NOLINTNEXTLINE(bugprone-unused-return-value): a port still in use shows in bind
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    socklen_t size = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) ||
        listen(listener, 1) || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size))
        return fail("tcp");
    std::printf("tcp 127.0.0.1:%d\n", ntohs(address.sin_port));
    // NOLINTNEXTLINE(bugprone-unused-return-value): a reader that is gone cannot be told
    std::fflush(stdout);
    server.busyListener = listener; // one peer at a time
    for (;;) {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) return fail("accept");
        const int result = fz_sim_serve(server, client, -1);
        // The stream ends here; nothing is left to send.
        // NOLINTNEXTLINE(bugprone-unused-return-value)
        close(client);
        if (result != 0 || server.once) {
            // The stream ends here; nothing is left to send.
            // NOLINTNEXTLINE(bugprone-unused-return-value)
            close(listener);
            return result < 0;
        }
    }
}

// Whether the uploads can be saved to path, found out before serving: an existing file is left as
// it is, one made for the test is removed again.
bool can_write(const char* path) {
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST) fd = open(path, O_WRONLY);
    if (fd < 0) return false;
    close(fd); // NOLINT(bugprone-unused-return-value): nothing was written through it
    // NOLINTNEXTLINE(bugprone-unused-return-value): the uploads are saved to this name anyway
    if (made) unlink(path);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // A peer or reader that has gone away shows as a failed write, not as a signal.
    signal(SIGPIPE, SIG_IGN);
    FzSimServer server;
    std::string setup;
    enum { Pty, Tcp, Fifo } mode = Pty;
    int port = 0;
    const char* fifoRead = nullptr;
    const char* fifoWrite = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pty") {
            mode = Pty;
        } else if (arg == "--tcp" && i + 1 < argc) {
            mode = Tcp;
            if (!parse_port(argv[++i], &port)) {
                std::fprintf(stderr, "fz-sim: not a TCP port: %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--fifo" && i + 2 < argc) {
            mode = Fifo;
            fifoRead = argv[++i];
            fifoWrite = argv[++i];
        } else if (arg == "--save" && i + 1 < argc) {
            server.savePath = argv[++i];
        } else if (arg == "--once") {
            server.once = true;
        } else if (arg[0] == '-' && arg.size() > 1) {
            // Asked for, the usage text is the output; after a wrong option it explains the error.
            const bool help = arg == "--help";
            std::fputs(Usage, help ? stdout : stderr);
            return help ? 0 : 2;
        } else {
            setup = arg;
        }
    }
    if (!server.savePath.empty() && !can_write(server.savePath.c_str())) {
        std::fprintf(stderr, "fz-sim: cannot write %s: %s\n", server.savePath.c_str(),
                     std::strerror(errno));
        return 2;
    }
    std::string error;
    if (!fz_sim_configure(server.cable, setup.c_str(), &error)) {
        std::fprintf(stderr, "fz-sim: %s\n", error.c_str());
        return 2;
    }
    switch (mode) {
    case Tcp:
        return serve_tcp(server, port);
    case Fifo:
        return serve_fifos(server, fifoRead, fifoWrite);
    case Pty:
        break;
    }
    return serve_pty(server);
}
