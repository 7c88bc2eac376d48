// The whole program writing a listing: `sonavel -L` of the largest demo dump against `cat` of the
// same file as the baseline for starting a process and reading the file, both measured in this run;
// and the program's peak resident memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct RunFigures {
    double seconds;
    long peakKilobytes;
};

// Runs argv in folder with standard input empty and output discarded.
RunFigures run(const std::vector<std::string>& args, const fs::path& folder) {
    auto start = Clock::now();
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
        fprintf(stderr, "%s failed\n", args[0].c_str());
        exit(1);
    }
    return {std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    const fs::path source = fs::path(SONAVEL_SOURCE_DIR) / "examples";
    fs::path largest;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        std::string extension = entry.path().extension().string();
        if (extension.size() == 4 && extension.rfind(".FZ", 0) == 0 &&
            (largest.empty() || entry.file_size() > fs::file_size(largest)))
            largest = entry.path();
    }
    if (largest.empty()) {
        fprintf(stderr, "no demo dump in %s\n", source.c_str());
        return 1;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("sonavel-listing-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(largest, folder / largest.filename(), fs::copy_options::overwrite_existing);
    const std::string program = (fs::path(SONAVEL_BUILD_DIR) / "sonavel").string();
    const std::string dump = largest.filename().string();

    const int rounds = 21;
    std::vector<double> listing, baseline;
    long peak = 0;
    for (int i = 0; i < rounds; ++i) {
        RunFigures figures = run({program, "-L", dump}, folder);
        listing.push_back(figures.seconds);
        peak = std::max(peak, figures.peakKilobytes);
        baseline.push_back(run({"cat", dump}, folder).seconds);
    }
    fs::remove_all(folder);
    printf("listing %s: sonavel -L / cat = %.2f (median of %d; aim <= 3)\n", dump.c_str(),
           median(listing) / median(baseline), rounds);
    printf("listing %s: peak resident memory %.1f MB / 8 MB aim = %.2f\n", dump.c_str(),
           peak / 1024.0, peak / 1024.0 / 8.0);
    return 0;
}
