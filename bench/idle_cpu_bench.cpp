// CPU time a program uses while it waits for a key, as a share of one core, on each backend: the
// terminal (a pseudo-terminal of 80 x 25) and batch (a key script that has not arrived yet). The
// baseline is the wall time of the same measurement; the aim is under 0.01.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds SettleTime{1000};
constexpr std::chrono::milliseconds MeasureTime{4000};

// Nanoseconds the process has run on a CPU.
long long cpu_nanoseconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long running = -1;
    schedstat >> running;
    return running;
}

void exec_program(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execv(arguments[0], arguments.data());
    _exit(127);
}

// Keeps reading what the program writes (a terminal that is not read would stop it) until the time
// is up.
void drain_until(int fd, Clock::time_point end) {
    char buffer[4096];
    while (Clock::now() < end) {
        pollfd output{fd, POLLIN, 0};
        if (poll(&output, 1, 20) > 0 && read(fd, buffer, sizeof buffer) <= 0) return;
    }
}

struct Idle {
    bool waited; // still running when measured, so it was waiting for input
    double share;
};

Idle measure(pid_t pid, int drainFd) {
    auto start = Clock::now();
    drain_until(drainFd, start + SettleTime);
    long long before = cpu_nanoseconds(pid);
    auto from = Clock::now();
    drain_until(drainFd, from + MeasureTime);
    long long after = cpu_nanoseconds(pid);
    double wall = std::chrono::duration<double>(Clock::now() - from).count();
    bool waited = before >= 0 && after >= 0 && waitpid(pid, nullptr, WNOHANG) == 0;
    kill(pid, SIGTERM);
    drain_until(drainFd, Clock::now() + std::chrono::milliseconds(200));
    waitpid(pid, nullptr, 0);
    return {waited, waited ? double(after - before) * 1e-9 / wall : 0};
}

Idle on_terminal(const std::vector<std::string>& command) {
    int master;
    winsize size{25, 80, 0, 0};
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return {false, 0};
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        exec_program(command);
    }
    Idle idle = measure(pid, master);
    close(master);
    return idle;
}

Idle in_batch(const std::vector<std::string>& command) {
    int script[2], output[2];
    if (pipe(script) != 0 || pipe(output) != 0) return {false, 0};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(script[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(script[1]);
        close(output[0]);
        exec_program(command);
    }
    close(script[0]);
    close(output[1]);
    Idle idle = measure(pid, output[0]);
    close(script[1]);
    close(output[0]);
    return idle;
}

int report(const char* backend, Idle (*run)(const std::vector<std::string>&)) {
    std::string build = SONAVEL_BUILD_DIR;
    // The real program at its first prompt; term-probe while the program does not wait for a key
    // yet.
    std::vector<std::string> candidates[] = {{build + "/sonavel"}, {build + "/term-probe"}};
    for (const std::vector<std::string>& command : candidates) {
        Idle idle = run(command);
        if (!idle.waited) continue;
        std::string name = command[0].substr(command[0].rfind('/') + 1);
        std::printf(
            "idle CPU while %s waits for a key, %s backend: %.4f of one core (aim < 0.01)\n",
            name.c_str(), backend, idle.share);
        return idle.share < 0.01 ? 0 : 1;
    }
    std::printf("idle CPU, %s backend: no program waited for a key\n", backend);
    return 1;
}
} // namespace

int main() {
    int failures = report("terminal", on_terminal);
    failures += report("batch", in_batch);
    return failures ? 1 : 0;
}
