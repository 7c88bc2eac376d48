#include "platform/temporary_file_cleanup.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace sonavel {

namespace {

// Paths of the files that exist now; the handler reads them, so they are plain fixed buffers.
constexpr int MaxFiles = 4;
constexpr size_t MaxPath = 4096;
char files[MaxFiles][MaxPath];
volatile sig_atomic_t used[MaxFiles];

constexpr int cleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
struct sigaction previous[std::size(cleanedSignals)];
bool installed = false;

void on_signal(int signal) {
    for (int i = 0; i < MaxFiles; i++)
        // NOLINTNEXTLINE(bugprone-unused-return-value): a signal handler has no one to tell
        if (used[i]) unlink(files[i]);
    for (size_t i = 0; i < std::size(cleanedSignals); i++)
        if (cleanedSignals[i] == signal) sigaction(signal, &previous[i], nullptr);
    raise(signal);
}

void install() {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_signal;
    for (size_t i = 0; i < std::size(cleanedSignals); i++) {
        sigaction(cleanedSignals[i], nullptr, &previous[i]);
        // A signal the program ignores stays ignored.
        if (previous[i].sa_handler != SIG_IGN) sigaction(cleanedSignals[i], &action, nullptr);
    }
    installed = true;
}

void created(const char* path) {
    if (!installed) install();
    if (strlen(path) >= MaxPath) return;
    for (int i = 0; i < MaxFiles; i++) {
        if (used[i]) continue;
        strcpy(files[i], path);
        used[i] = 1;
        return;
    }
}

void ended(const char* path) {
    for (int i = 0; i < MaxFiles; i++)
        if (used[i] && strcmp(files[i], path) == 0) used[i] = 0;
}

} // namespace

const TemporaryFileWatch temporaryFileCleanup{created, ended};

} // namespace sonavel
