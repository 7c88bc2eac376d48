// CPU time the program uses while it waits at the command prompt of the demo full dump's first
// screen, as a share of one core, on each backend: the terminal (tmux at 80 x 25) and batch (a key
// script that has not arrived yet). The baseline is the wall time of the same measurement; the aim
// is at most 0.01.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "terminal/tmux_session.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds SettleTime{1000};
constexpr std::chrono::seconds MeasureTime{10};

const std::string program = std::string(SONAVEL_BUILD_DIR) + "/sonavel";
const std::string demo = std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF";

// Nanoseconds the process has run on a CPU; -1 once it has gone.
long long cpu_nanoseconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long running = -1;
    schedstat >> running;
    return running;
}

struct Idle {
    bool waited; // still running after the measurement, so it was waiting for input
    double share;
};

// Lets the program settle at its prompt, then measures its CPU time against the wall time.
Idle measure(pid_t pid) {
    std::this_thread::sleep_for(SettleTime);
    long long before = cpu_nanoseconds(pid);
    auto from = Clock::now();
    std::this_thread::sleep_for(MeasureTime);
    long long after = cpu_nanoseconds(pid);
    double wall = std::chrono::duration<double>(Clock::now() - from).count();
    bool waited = before >= 0 && after >= 0;
    return {waited, waited ? double(after - before) * 1e-9 / wall : 0};
}

// The program in a tmux pane of its own server, measured once its command prompt shows.
Idle in_tmux() {
    TmuxSession session;
    session.start(program + " " + demo);
    if (!session.wait_for("Status")) return {false, 0};
    pid_t pid = session.program_pid();
    Idle idle = pid > 0 ? measure(pid) : Idle{false, 0};
    if (session.screen().find("Status") == std::string::npos) idle.waited = false;
    return idle;
}

// The program in batch mode, its key script a pipe that stays empty.
Idle in_batch() {
    int script[2];
    if (pipe(script) != 0) return {false, 0};
    std::fflush(stdout); // or the child writes the figures printed so far once more
    pid_t pid = fork();
    if (pid == 0) {
        dup2(script[0], STDIN_FILENO);
        close(script[1]);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execl(program.c_str(), program.c_str(), demo.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(script[0]);
    Idle idle = measure(pid);
    if (waitpid(pid, nullptr, WNOHANG) != 0) idle.waited = false;
    kill(pid, SIGTERM);
    close(script[1]);
    waitpid(pid, nullptr, 0);
    return idle;
}

int report(const char* backend, Idle idle) {
    if (!idle.waited) {
        std::printf("idle CPU, %s backend: the program did not wait at the command prompt\n",
                    backend);
        return 1;
    }
    std::printf("idle CPU at the command prompt for %lld s, %s backend: %.4f of one core "
                "(aim <= 0.01)\n",
                static_cast<long long>(MeasureTime.count()), backend, idle.share);
    return 0;
}
} // namespace

int main() {
    int failures = report("terminal (tmux)", in_tmux());
    failures += report("batch", in_batch());
    return failures ? 1 : 0;
}
