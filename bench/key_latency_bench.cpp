// From a key written to the terminal to the screen update written back: the program on a
// pseudo-terminal of 80 x 25 with the demo full dump pages with PgDn and PgUp a few hundred times;
// the time from each key to the last byte of its update (median and 99th percentile, aim: p99 at
// most 10 ms) against the same keys echoed by cat on a pseudo-terminal of its own, and the bytes
// each page flip writes against a full-screen repaint of the screen it lands on, measured in the
// same run (aim: no flip writes more).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// An update is over when the terminal stays quiet this long; far longer than the gaps inside one.
constexpr int QuietMs = 60;
constexpr int FlipsEachWay = 10; // the demo dump has 21 screens; this stays within them
constexpr int Rounds = 15;

struct Update {
    size_t bytes = 0;
    Clock::time_point last; // when its last byte arrived
};

// Reads what the program writes until the terminal has been quiet for quietMs.
Update read_update(int fd, int quietMs) {
    Update update;
    char buffer[8192];
    for (;;) {
        pollfd output{fd, POLLIN, 0};
        if (poll(&output, 1, quietMs) <= 0) return update;
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0) return update;
        update.bytes += size_t(count);
        update.last = Clock::now();
    }
}

// Sets the terminal's size, which the program answers by drawing the whole screen anew.
Update resize(int fd, unsigned short columns) {
    winsize size{25, columns, 0, 0};
    if (ioctl(fd, TIOCSWINSZ, &size) != 0) std::perror("TIOCSWINSZ");
    return read_update(fd, QuietMs * 5);
}

pid_t start_on_terminal(const char* const* command, int* master) {
    winsize size{25, 80, 0, 0};
    std::fflush(stdout); // NOLINT(bugprone-unused-return-value): empties the buffer before the fork
    pid_t pid = forkpty(master, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        execv(command[0], const_cast<char* const*>(command));
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid, int master) {
    kill(pid, SIGTERM);
    read_update(master, 200);
    // NOLINTNEXTLINE(bugprone-unused-return-value): reaps the child; its status is not asked for
    waitpid(pid, nullptr, 0);
    close(master); // NOLINT(bugprone-unused-return-value): the benchmark's own terminal, done with
}

const char* page_key(int flip) {
    return flip < FlipsEachWay ? "\033[6~" : "\033[5~"; // PgDn, then PgUp
}

// The screen (0 the first) that a flip of the round lands on.
int landing(int flip) {
    return flip < FlipsEachWay ? flip + 1 : 2 * FlipsEachWay - 1 - flip;
}

double milliseconds_since(Clock::time_point sent, Clock::time_point seen) {
    return std::chrono::duration<double, std::milli>(seen - sent).count();
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// The same keys through a pseudo-terminal to cat, which echoes each one at once.
std::vector<double> echo_latencies() {
    const char* const command[] = {"/bin/sh", "-c", "stty raw -echo; exec cat", nullptr};
    int master;
    pid_t pid = start_on_terminal(command, &master);
    std::vector<double> milliseconds;
    if (pid < 0) return milliseconds;
    read_update(master, 200);
    for (int round = 0; round < Rounds; round++) {
        for (int flip = 0; flip < 2 * FlipsEachWay; flip++) {
            Clock::time_point sent = Clock::now();
            if (write(master, page_key(flip), 4) != 4) break;
            char echoed[4];
            size_t got = 0;
            while (got < sizeof echoed) {
                pollfd output{master, POLLIN, 0};
                if (poll(&output, 1, 1000) <= 0) break;
                ssize_t count = read(master, echoed + got, sizeof echoed - got);
                if (count <= 0) break;
                got += size_t(count);
            }
            if (got == sizeof echoed)
                milliseconds.push_back(milliseconds_since(sent, Clock::now()));
            read_update(master, QuietMs); // the same pause between keys as the program gets
        }
    }
    stop(pid, master);
    return milliseconds;
}
} // namespace

int main() {
    const std::string program = std::string(SONAVEL_BUILD_DIR) + "/sonavel";
    const std::string demo = std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF";
    const char* const command[] = {program.c_str(), demo.c_str(), nullptr};
    int master;
    pid_t pid = start_on_terminal(command, &master);
    if (pid < 0) {
        std::perror("forkpty");
        return 1;
    }
    Update start = read_update(master, 500); // the first screen, at the command prompt

    // The first round measures, after each flip, a full repaint of the screen it landed on.
    std::vector<size_t> repaint(FlipsEachWay + 1);
    std::vector<double> milliseconds;
    size_t total = 0, silent = 0, over = 0;
    double worst = 0;
    for (int round = 0; round < Rounds; round++) {
        if (round == 0) {
            resize(master, 81);
            repaint[0] = resize(master, 80).bytes;
        }
        for (int flip = 0; flip < 2 * FlipsEachWay; flip++) {
            Clock::time_point sent = Clock::now();
            if (write(master, page_key(flip), 4) != 4) {
                std::perror("write");
                return 1;
            }
            Update update = read_update(master, QuietMs);
            if (round == 0 && flip < FlipsEachWay) {
                resize(master, 81);
                repaint[size_t(landing(flip))] = resize(master, 80).bytes;
            }
            if (update.bytes == 0) {
                silent++;
                continue;
            }
            milliseconds.push_back(milliseconds_since(sent, update.last));
            total += update.bytes;
            double share = double(update.bytes) / double(repaint[size_t(landing(flip))]);
            worst = std::max(worst, share);
            if (share > 1) over++;
        }
    }
    stop(pid, master);
    std::vector<double> echoed = echo_latencies();

    if (start.bytes == 0 || milliseconds.empty() || echoed.empty() ||
        *std::min_element(repaint.begin(), repaint.end()) == 0) {
        std::printf("key latency: the program or cat drew nothing\n");
        return 1;
    }
    std::printf("PgDn/PgUp on DEMO.FZF, %zu page flips: key to screen update median %.2f ms, "
                "p99 %.2f ms (aim p99 <= 10 ms), max %.2f ms\n",
                milliseconds.size(), percentile(milliseconds, 0.5), percentile(milliseconds, 0.99),
                percentile(milliseconds, 1.0));
    std::printf("  cat echoing the same keys: median %.2f ms, p99 %.2f ms; sonavel / cat: median "
                "%.1f, p99 %.1f\n",
                percentile(echoed, 0.5), percentile(echoed, 0.99),
                percentile(milliseconds, 0.5) / percentile(echoed, 0.5),
                percentile(milliseconds, 0.99) / percentile(echoed, 0.99));
    if (silent) std::printf("  %zu keys brought no screen update\n", silent);
    std::printf("bytes per page flip: mean %.0f; largest flip / full repaint of its screen %.2f "
                "(aim <= 1), %zu flips above 1\n",
                double(total) / double(milliseconds.size()), worst, over);
    return 0;
}
