#include "platform/terminal_restore.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace sonavel {

namespace {
termios savedModes;
volatile sig_atomic_t modesSaved = 0;
volatile sig_atomic_t mouseOn = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t suspendAsked = 0;

constexpr const char mouseOnSequence[] = "\033[?1003h\033[?1006h";
constexpr const char mouseOffSequence[] = "\033[?1003l\033[?1006l";
// After a signal ncurses has not left the alternate screen; do it, and show the cursor again.
constexpr const char leaveScreenSequence[] = "\033[0m\033[?25h\033[?1049l";

constexpr int fatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                SIGBUS, SIGFPE,  SIGILL, SIGABRT};

void write_all(const char* text, size_t length) {
    while (length > 0) {
        ssize_t written = write(STDOUT_FILENO, text, length);
        if (written <= 0) return;
        text += written;
        length -= size_t(written);
    }
}

// Only async-signal-safe calls from here on.
void restore_modes() {
    if (mouseOn) {
        write_all(mouseOffSequence, sizeof mouseOffSequence - 1);
        mouseOn = 0;
    }
    // NOLINTNEXTLINE(bugprone-unused-return-value): on the way out; nothing is left to tell
    if (modesSaved) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
}

void on_fatal_signal(int signal) {
    if (modesSaved) {
        restore_modes();
        write_all(leaveScreenSequence, sizeof leaveScreenSequence - 1);
        modesSaved = 0;
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void on_resize(int) {
    resized = 1;
}

void on_suspend(int) {
    suspendAsked = 1;
}

void watch_suspend() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_suspend;
    sigaction(SIGTSTP, &action, nullptr);
}
} // namespace

bool terminal_save_modes() {
    if (tcgetattr(STDIN_FILENO, &savedModes) != 0) return false;
    modesSaved = 1;
    return true;
}

void terminal_mouse_reporting(bool on) {
    if (on == bool(mouseOn)) return;
    if (on)
        write_all(mouseOnSequence, sizeof mouseOnSequence - 1);
    else
        write_all(mouseOffSequence, sizeof mouseOffSequence - 1);
    mouseOn = on;
}

void terminal_install_restore(bool mouseReporting) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = on_fatal_signal;
    for (int signal : fatalSignals) sigaction(signal, &action, nullptr);
    action.sa_handler = on_resize;
    sigaction(SIGWINCH, &action, nullptr);
    watch_suspend();
    std::atexit(terminal_restore);
    if (mouseReporting) terminal_mouse_reporting(true);
}

void terminal_restore() {
    restore_modes();
    modesSaved = 0;
}

bool terminal_resized() {
    if (!resized) return false;
    resized = 0;
    return true;
}

bool terminal_resize_pending() {
    return resized;
}

bool terminal_suspend_asked() {
    if (!suspendAsked) return false;
    suspendAsked = 0;
    return true;
}

bool terminal_suspend_pending() {
    return suspendAsked;
}

void terminal_stop_process() {
    std::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Here again after SIGCONT; a size change while stopped is looked at as one.
    watch_suspend();
    resized = 1;
}

} // namespace sonavel
