// The batch backend: the screen lives in memory, keys and clicks come from the key script on
// standard input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "platform/batch.h"
#include "platform/cp437.h"
#include "platform/key_script.h"
#include "platform/pc.h"
#include "platform/pc_backend.h"
#include "platform/pc_state.h"
#include "platform/screen_text.h"

namespace sonavel {

namespace {
const char* const ScreenLogSeparator = "-------- end of screen --------";
// Key polls a scripted click stays down for while the program looks at the mouse but does not take
// that button's release: a hand lets go after a moment, whatever the program watches.
constexpr int HeldButtonPolls = 16;

struct BatchRun {
    std::unique_ptr<KeyScript> script;
    bool inProcess = false;
    // Standard input is a terminal while standard output is not (sonavel DUMP | less): keys are not
    // read as a script, and the first wait for one ends the run with a pointer to -L.
    bool keyboardWithoutScreen = false;
    std::string scriptText; // in process: the script and how far it has been read
    size_t scriptAt = 0;
    std::string screenLogPath;
    int heldButton = -1;      // a scripted click whose release the program has not yet counted
    int heldPolls = 0;        // key polls since it went down
    bool mouseLooked = false; // the program asked the driver something since the last key poll
    // A key poll found the script used up, and the program did nothing else since.
    bool idlePollSeen = false;
    std::string stdoutCopy;
    std::vector<std::string> messages;
    std::vector<std::string> screenLog;
    int bells = 0;
};

BatchRun run;

void log_screen() {
    std::string screen = screen_text(ScreenRows);
    if (run.inProcess) {
        run.screenLog.push_back(screen);
        return;
    }
    if (run.screenLogPath.empty()) return;
    if (FILE* log = std::fopen(run.screenLogPath.c_str(), "a")) {
        std::fprintf(log, "%s%s\n", screen.c_str(), ScreenLogSeparator);
        // The screen log is a test's record of the screens.
        // NOLINTNEXTLINE(bugprone-unused-return-value)
        std::fclose(log);
    }
}

[[noreturn]] void fail(const std::string& reason) {
    if (run.inProcess) throw KeyScriptError(reason);
    std::fprintf(stderr, "sonavel: key script: %s\n", reason.c_str());
    pc_exit(1);
}

[[noreturn]] void out_of_input() {
    if (run.inProcess) throw BatchOutOfInput{};
    // NOLINTNEXTLINE(bugprone-unused-return-value): only puts standard output before the message
    std::fflush(stdout);
    std::fputs(run.keyboardWithoutScreen
                   ? "sonavel: standard output is not a terminal, so there is no screen to work "
                     "in.\nFor the listing use -L: sonavel -L DUMPFILE writes it to DUMPFILE.fzl.\n"
                   : "sonavel: ran out of input while waiting for a key\n",
               stderr);
    pc_exit(1);
}

bool next_item(ScriptItem* item) {
    try {
        return run.script->next(item);
    } catch (const KeyScriptError& error) {
        fail(error.what());
    }
}

void hand_over(const ScriptItem& item) {
    switch (item.kind) {
    case ScriptItem::Key:
        pc.keys.push_back(item.word);
        break;
    case ScriptItem::Click:
    case ScriptItem::RightClick:
        if (!pc.mouse.installed)
            break; // a click without a mouse is lost, as the hand on a missing mouse
        mouse_device_move(item.x * 8, item.y * 8);
        run.heldButton = item.kind == ScriptItem::Click ? 0 : 1;
        run.heldPolls = 0;
        mouse_device_press(run.heldButton);
        break;
    case ScriptItem::Move:
        if (pc.mouse.installed) mouse_device_move(item.x * 8, item.y * 8);
        break;
    }
}

void release_held_button() {
    mouse_device_release(run.heldButton);
    run.heldButton = -1;
}

// A held click stays down for a while as the program keeps looking at the mouse between key polls;
// a program that only polls keys gets the click released (and counted) and the next item instead.
void collect_input(bool wait) {
    for (;;) {
        if (run.heldButton >= 0) {
            if (!wait && run.mouseLooked && ++run.heldPolls < HeldButtonPolls) {
                run.mouseLooked = false;
                return;
            }
            release_held_button();
        }
        ScriptItem item;
        if (next_item(&item)) {
            run.idlePollSeen = false;
            run.mouseLooked = false;
            log_screen();
            hand_over(item);
            if (!wait || item.kind == ScriptItem::Key) return;
            continue;
        }
        if (wait || run.idlePollSeen) out_of_input();
        run.idlePollSeen = true;
        return;
    }
}

void mouse_query(int button) {
    run.mouseLooked = true;
    if (button >= 0 && button == run.heldButton) release_held_button();
}

void note_activity() {
    run.idlePollSeen = false;
}

void console_copy(const char* text, size_t length) {
    std::string copy = console_text({text, length});
    if (run.inProcess)
        run.stdoutCopy += copy;
    else
        // The console's copy; a run's results are its files and status.
        // NOLINTNEXTLINE(bugprone-unused-return-value)
        std::fwrite(copy.data(), 1, copy.size(), stdout);
}

void report_message(const char* text) {
    if (run.inProcess) {
        run.messages.push_back(text);
        return;
    }
    // NOLINTNEXTLINE(bugprone-unused-return-value): only puts standard output before the message
    std::fflush(stdout);
    // As the box shows it: every byte but the line break as its glyph.
    std::fprintf(stderr, "%s\n", glyph_text(text).c_str());
}

void error_line(const char* text) {
    // NOLINTNEXTLINE(bugprone-unused-return-value): only puts standard output before the message
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text);
}

void ring_bell() {
    run.bells++;
}

void show() {}

void service() {}

void start() {
    run = BatchRun{};
    if (const char* path = std::getenv("SONAVEL_SCREEN_LOG")) run.screenLogPath = path;
    run.keyboardWithoutScreen = isatty(STDIN_FILENO);
    run.script = std::make_unique<KeyScript>(
        [] { return run.keyboardWithoutScreen ? EOF : std::getc(stdin); });
}

void shutdown(int status) {
    log_screen();
    if (run.inProcess) throw BatchExit{status};
    // The console's copy; a run's results are its files and status.
    // NOLINTNEXTLINE(bugprone-unused-return-value)
    std::fflush(stdout);
    std::exit(status);
}

bool glyph_shown(uint8_t) {
    return true; // the screen log is UTF-8
}
} // namespace

const PcBackend batchBackend = {start,         collect_input,  show,       service,
                                console_copy,  report_message, error_line, ring_bell,
                                note_activity, mouse_query,    shutdown,   glyph_shown};

bool batch_in_process() {
    return run.inProcess;
}

void batch_reset(const std::string& script, BatchOptions options) {
    run = BatchRun{};
    run.inProcess = true;
    run.scriptText = script;
    run.script = std::make_unique<KeyScript>([] {
        return run.scriptAt < run.scriptText.size() ? (unsigned char)run.scriptText[run.scriptAt++]
                                                    : EOF;
    });
    pc_reset_state(options.videoMode, options.mousePresent);
    pcBackend = &batchBackend;
}

void batch_finish() {
    run = BatchRun{};
}

void batch_type(const std::string& script) {
    run.scriptText += " " + script;
}

std::vector<std::string> batch_screen_lines() {
    std::vector<std::string> lines;
    for (int row = 0; row < ScreenRows; row++) lines.push_back(screen_row_text(row));
    return lines;
}

std::string batch_screen_line(int row) {
    return screen_row_text(row);
}

uint8_t batch_char(int x, int y) {
    return pc.video[y * 160 + x * 2];
}

uint8_t batch_attribute(int x, int y) {
    return pc.video[y * 160 + x * 2 + 1];
}

BatchCursor batch_cursor() {
    return {pc.cursorRow, pc.cursorColumn, pc.cursorStart, pc.cursorEnd};
}

const std::string& batch_stdout() {
    return run.stdoutCopy;
}

const std::vector<std::string>& batch_messages() {
    return run.messages;
}

const std::vector<std::string>& batch_screen_log() {
    return run.screenLog;
}

int batch_bells() {
    return run.bells;
}

bool batch_mouse_cursor_shown() {
    return pc.mouse.installed && pc.mouse.hideCounter == 0;
}

} // namespace sonavel
