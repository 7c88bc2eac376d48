// What the benchmarks share: a scratch folder, the median of their runs, and running another
// program as a baseline or as the program measured.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace sonavel {

// A new folder /tmp/sonavel-NAME-XXXXXX; one that cannot be made ends the benchmark.
inline std::string scratch_folder(const std::string& name) {
    std::string pattern = "/tmp/sonavel-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("temporary directory");
        std::exit(1);
    }
    return pattern;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct RunFigures {
    double seconds;
    long peakKilobytes;
};

// Runs args (the program found on the PATH) in folder with standard input empty and output
// discarded; a program that fails ends the benchmark.
inline RunFigures run_program(const std::vector<std::string>& args, const std::string& folder) {
    // NOLINTNEXTLINE(bugprone-unused-return-value): empties the buffer before the fork
    std::fflush(stdout); // or the child writes the figures printed so far once more
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        if (!freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout) ||
            !freopen("/dev/null", "w", stderr))
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args[0].c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            usage.ru_maxrss};
}

} // namespace sonavel
