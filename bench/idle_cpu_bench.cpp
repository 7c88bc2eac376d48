// What the program costs while it waits for a key, on each backend: CPU time as a share of one core
// and wake-ups (voluntary context switches) a second, both read from /proc over 10 s. The terminal
// backend runs in tmux at 80 x 25, at the command prompt of the demo full dump's first screen and
// with the Effect Edit menu or the save dialog's file name prompt open on it; batch waits for a key
// script that has not arrived yet. The baseline is the wall time of the same measurement; the aims
// are at most 0.001 of a core and at most 5 wake-ups a second.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "terminal/tmux_session.h"

using namespace sonavel;

namespace {
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds SettleTime{1000};
constexpr std::chrono::seconds MeasureTime{10};
constexpr double CoreShareAim = 0.001;
constexpr double WakeUpsAim = 5;

const std::string program = std::string(SONAVEL_BUILD_DIR) + "/sonavel";
const std::string demo = std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF";

struct Usage {
    long long cpuTicks = -1; // user and system time in clock ticks (/proc/PID/stat)
    long long wakeUps = -1;  // voluntary context switches (/proc/PID/status)
    bool valid() const { return cpuTicks >= 0 && wakeUps >= 0; }
};

// The counts of a running process; invalid once it has gone.
Usage usage_of(pid_t pid) {
    Usage usage;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream stat(proc + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return usage;
    // The fields after the command name, which is in parentheses and may hold blanks: the state is
    // field 3, utime and stime are fields 14 and 15.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) user = std::atoll(field.c_str());
        if (number == 15) system = std::atoll(field.c_str());
    }
    std::ifstream status(proc + "/status");
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            usage.wakeUps = std::atoll(line.c_str() + line.find(':') + 1);
    if (usage.wakeUps >= 0) usage.cpuTicks = user + system;
    return usage;
}

struct Idle {
    bool waited = false; // still running after the measurement, so it was waiting for input
    double share = 0;    // of one core
    double wakeUpsPerSecond = 0;
};

// Lets the program settle, then measures its CPU time and wake-ups against the wall time.
Idle measure(pid_t pid) {
    std::this_thread::sleep_for(SettleTime);
    Usage before = usage_of(pid);
    auto from = Clock::now();
    std::this_thread::sleep_for(MeasureTime);
    Usage after = usage_of(pid);
    double wall = std::chrono::duration<double>(Clock::now() - from).count();
    if (!before.valid() || !after.valid()) return {};
    double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    return {true, double(after.cpuTicks - before.cpuTicks) / ticksPerSecond / wall,
            double(after.wakeUps - before.wakeUps) / wall};
}

// The program in a tmux pane of its own server, measured once its command prompt shows and, with
// keys given, once they have brought up the expected text.
Idle in_tmux(const std::string& keys, const std::string& shown) {
    TmuxSession session;
    session.start(program + " " + demo);
    if (!session.wait_for("Status")) return {};
    if (!keys.empty()) session.keys(keys);
    if (!session.wait_for(shown)) return {};
    pid_t pid = session.program_pid();
    Idle idle = pid > 0 ? measure(pid) : Idle{};
    if (session.screen().find(shown) == std::string::npos) idle.waited = false;
    return idle;
}

// The program in batch mode, its key script a pipe that stays empty.
Idle in_batch() {
    int script[2];
    if (pipe(script) != 0) return {};
    // NOLINTNEXTLINE(bugprone-unused-return-value): empties the buffer before the fork
    std::fflush(stdout); // or the child writes the figures printed so far once more
    pid_t pid = fork();
    if (pid == 0) {
        if (dup2(script[0], STDIN_FILENO) < 0) _exit(127);
        // NOLINTNEXTLINE(bugprone-unused-return-value): the benchmark's own pipe, done with
        close(script[1]);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execl(program.c_str(), program.c_str(), demo.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(script[0]); // NOLINT(bugprone-unused-return-value): the benchmark's own pipe, done with
    Idle idle = measure(pid);
    if (waitpid(pid, nullptr, WNOHANG) != 0) idle.waited = false;
    kill(pid, SIGTERM);
    close(script[1]); // NOLINT(bugprone-unused-return-value): the benchmark's own pipe, done with
    // NOLINTNEXTLINE(bugprone-unused-return-value): reaps the child; its status is not asked for
    waitpid(pid, nullptr, 0);
    return idle;
}

int report(const char* where, Idle idle) {
    if (!idle.waited) {
        std::printf("idle, %s: the program did not wait for a key\n", where);
        return 1;
    }
    std::printf("idle for %lld s, %s: %.4f of one core (aim <= %.3f), %.1f wake-ups a second "
                "(aim <= %.0f)\n",
                static_cast<long long>(MeasureTime.count()), where, idle.share, CoreShareAim,
                idle.wakeUpsPerSecond, WakeUpsAim);
    return 0;
}
} // namespace

int main() {
    int failures = report("terminal (tmux), command prompt", in_tmux("", "Status"));
    failures += report("terminal (tmux), open menu", in_tmux("m", "Effect Edit"));
    failures += report("terminal (tmux), file name dialog", in_tmux("s", "Output Filename?"));
    failures += report("batch", in_batch());
    return failures ? 1 : 0;
}
