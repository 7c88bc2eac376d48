// The terminal backend: video memory drawn with ncursesw in the alternate screen, keys and the
// pointer read from the terminal's byte stream.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc.h"
#include "platform/pc_backend.h"
#include "platform/pc_state.h"
#include "platform/screen_text.h"
#include "platform/terminal_charset.h"
#include "platform/terminal_key_parser.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_style.h"

namespace sonavel {

namespace {
constexpr int ShowIntervalMs = 30;
constexpr int NoTimeout = -1;

// What a code page 437 character is sent as.
struct CellGlyph {
    wchar_t character;
    attr_t attributes; // A_ALTCHARSET for a character of the line-drawing set
};

struct TerminalRun { // NOLINT(bugprone-reserved-identifier): clang's own name in the copy of glyphs
    bool monochrome = false;
    bool drawPointer = false; // the terminal shows no pointer of its own
    bool localeUtf8 = true;
    CellGlyph glyphs[256];
    bool glyphShown[256];        // the glyph itself, not a stand-in
    std::string localeText[256]; // outside UTF-8: the bytes of each glyph for plain text
    bool colours16 = false;
    bool pairReady[256] = {};
    uint8_t shown[VideoBytes];
    bool shownValid = false;
    int shownCursorRow = -1, shownCursorColumn = -1, shownCursorVisibility = -1;
    int64_t lastShowMs = 0;
    // The program did something other than wait (pc_service, the clock) since it last looked at
    // the keyboard.
    bool busy = false;
    TerminalKeyParser parser;
    std::string errorLines; // for standard error once the terminal is given back
};

TerminalRun run;

int64_t now_ms() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

short colour_pair(const TerminalStyle& style) {
    int pair = run.colours16 ? 1 + style.background * 16 + style.foreground
                             : style.background * 8 + (style.foreground & 7);
    if (pair == 0)
        return 0; // black on black with 8 colours: pair 0 cannot be set, and shows nothing anyway
    if (!run.pairReady[pair]) {
        init_pair(short(pair), short(run.colours16 ? style.foreground : style.foreground & 7),
                  short(style.background));
        run.pairReady[pair] = true;
    }
    return short(pair);
}

void draw_cell(int x, int y, uint8_t character, uint8_t attribute) {
    TerminalStyle style = terminal_style(attribute, run.monochrome);
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (run.monochrome) {
        if (style.bold) attributes |= A_BOLD;
        if (style.underline) attributes |= A_UNDERLINE;
        if (style.reverse) attributes |= A_REVERSE;
    } else {
        pair = colour_pair(style);
        if (!run.colours16 && style.foreground >= 8) attributes |= A_BOLD;
    }
    const CellGlyph& shown = run.glyphs[style.invisible ? ' ' : character];
    wchar_t glyph[2] = {shown.character, L'\0'};
    cchar_t cell;
    setcchar(&cell, glyph, attributes | shown.attributes, pair, nullptr);
    mvadd_wch(y, x, &cell);
}

bool too_small() {
    return LINES < ScreenRows || COLS < ScreenColumns;
}

void apply_resize() {
    if (!terminal_resized()) return;
    winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    clear();
    run.shownValid = false;
}

// A SIGTSTP stops the program with the terminal as the user had it: mouse reporting off, the
// shell's modes and the normal screen back. Once continued, the full screen comes back whole.
void suspend_if_asked() {
    if (!terminal_suspend_asked()) return;
    const bool mouseReporting = pc.mouse.installed;
    terminal_mouse_reporting(false);
    endwin();
    // NOLINTNEXTLINE(bugprone-unused-return-value): the screen is drawn again after the suspension
    std::fflush(stdout);
    terminal_stop_process();
    refresh(); // the program's modes and the alternate screen again
    terminal_mouse_reporting(mouseReporting);
    run.shownValid = false;
}

void show_too_small_notice() {
    erase();
    char notice[120];
    std::snprintf(notice, sizeof notice,
                  "Sonavel needs a terminal of 80 x 25; this one is %d x %d.", COLS, LINES);
    mvaddnstr(std::max(0, LINES / 2 - 1), 0, notice, COLS);
    mvaddnstr(std::max(0, LINES / 2), 0, "Please make it larger.", COLS);
    refresh();
    run.shownValid = false;
}

void read_terminal_bytes(int timeoutMs, std::vector<TerminalEvent>* events);

// Everything the program does stops until the terminal is large enough again.
void wait_until_large_enough() {
    std::vector<TerminalEvent> discarded;
    while (too_small()) {
        suspend_if_asked();
        show_too_small_notice();
        read_terminal_bytes(NoTimeout, &discarded);
        discarded.clear();
        apply_resize();
    }
}

void show() {
    suspend_if_asked();
    apply_resize();
    if (too_small()) wait_until_large_enough();
    uint8_t frame[VideoBytes];
    std::memcpy(frame, pc.video, VideoBytes);
    const MouseDriverState& mouse = pc.mouse;
    if (run.drawPointer && mouse.installed && mouse.hideCounter == 0) {
        uint8_t& attribute = frame[(mouse.y / 8) * 160 + (mouse.x / 8) * 2 + 1];
        attribute = mouse_cursor_attribute(attribute);
    }
    bool changed = false;
    for (int y = 0; y < ScreenRows; y++) {
        const uint8_t* row = frame + y * 160;
        if (run.shownValid && std::memcmp(row, run.shown + y * 160, 160) == 0) continue;
        for (int x = 0; x < ScreenColumns; x++)
            if (!run.shownValid || std::memcmp(row + x * 2, run.shown + y * 160 + x * 2, 2) != 0)
                draw_cell(x, y, row[x * 2], row[x * 2 + 1]);
        changed = true;
    }
    std::memcpy(run.shown, frame, VideoBytes);
    run.shownValid = true;
    bool hidden =
        (pc.cursorStart & 0x20) || pc.cursorRow >= ScreenRows || pc.cursorColumn >= ScreenColumns;
    int visibility = hidden ? 0 : pc.cursorEnd - pc.cursorStart >= 4 ? 2 : 1;
    if (visibility != run.shownCursorVisibility) {
        curs_set(visibility);
        run.shownCursorVisibility = visibility;
    }
    if (changed || pc.cursorRow != run.shownCursorRow || pc.cursorColumn != run.shownCursorColumn) {
        if (!hidden) move(pc.cursorRow, pc.cursorColumn);
        run.shownCursorRow = pc.cursorRow;
        run.shownCursorColumn = pc.cursorColumn;
        refresh();
    }
    run.lastShowMs = now_ms();
}

[[noreturn]] void terminal_gone() {
    std::fprintf(stderr, "sonavel: the terminal has gone away\n");
    pc_exit(1);
}

// Waits at most timeoutMs (NoTimeout: for ever) for the terminal to have bytes; true when it has.
// A resize or a suspend ends the wait too: their signals are held back until ppoll lets them in,
// so one that comes just before the wait cannot be missed.
bool wait_for_terminal(int timeoutMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (timeoutMs == 0) return poll(&input, 1, 0) > 0;
    sigset_t watched, before;
    sigemptyset(&watched);
    sigaddset(&watched, SIGWINCH);
    sigaddset(&watched, SIGTSTP);
    sigprocmask(SIG_BLOCK, &watched, &before);
    int ready = 0;
    if (!terminal_resize_pending() && !terminal_suspend_pending()) {
        timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
        ready = ppoll(&input, 1, timeoutMs == NoTimeout ? nullptr : &limit, &before);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return ready > 0;
}

void read_terminal_bytes(int timeoutMs, std::vector<TerminalEvent>* events) {
    int64_t deadline = run.parser.deadline(); // a lone Esc becomes a key when no more bytes come
    if (deadline >= 0) {
        int left = int(std::max<int64_t>(deadline - now_ms(), 0));
        timeoutMs = timeoutMs == NoTimeout ? left : std::min(left, timeoutMs);
    }
    if (wait_for_terminal(timeoutMs)) {
        uint8_t bytes[256];
        ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) terminal_gone();
        int64_t now = now_ms();
        for (ssize_t i = 0; i < count; i++) run.parser.feed(bytes[i], now, events);
    }
    run.parser.expire(now_ms(), events);
}

void hand_over(const std::vector<TerminalEvent>& events) {
    for (const TerminalEvent& event : events) {
        switch (event.kind) {
        case TerminalEvent::Key:
            pc.keys.push_back(event.word);
            break;
        case TerminalEvent::PointerMove:
            if (pc.mouse.installed) mouse_device_move(event.column * 8, event.row * 8);
            break;
        case TerminalEvent::ButtonPress:
            if (pc.mouse.installed) mouse_device_press(event.button);
            break;
        case TerminalEvent::ButtonRelease:
            if (pc.mouse.installed) mouse_device_release(event.button);
            break;
        }
    }
}

// A loop that only waits for input sleeps in the kernel until the terminal sends something (a key,
// the pointer, a click), the window is resized or a signal comes; one that works between its looks
// at the keyboard is not slowed. The screen is shown before every sleep.
void collect_input(bool wait) {
    do {
        show();
        std::vector<TerminalEvent> events;
        read_terminal_bytes(wait || !run.busy ? NoTimeout : 0, &events);
        run.busy = false;
        hand_over(events);
    } while (wait && pc.keys.empty());
}

void service() {
    suspend_if_asked();
    apply_resize();
    if (now_ms() - run.lastShowMs >= ShowIntervalMs) show();
}

void console_copy(const char*, size_t) {} // the terminal shows the screen itself

void report_message(const char*) {}

void error_line(const char* text) {
    run.errorLines.append(text).append("\n");
}

void ring_bell() {
    beep();
}

void note_activity() {
    run.busy = true;
}

void mouse_query(int) {}

bool locale_is_utf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The user's locale. One that names UTF-8 but is not installed still tells of a UTF-8 terminal.
void choose_locale() {
    if (std::setlocale(LC_CTYPE, "")) return;
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return char(std::tolower(c)); });
    if (name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool locale_has(char32_t glyph) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::iswprint(wint_t(glyph)) &&
           std::wcrtomb(bytes, wchar_t(glyph), &state) != size_t(-1);
}

// What each character is sent as: in UTF-8 its glyph; in another locale only what the locale can
// encode or the terminal's line-drawing set has, so that the terminal never gets bytes it cannot
// decode. Needs the terminal set up, for its line-drawing set.
void choose_glyphs() {
    run.localeUtf8 = locale_is_utf8();
    for (int code = 0; code < 256; code++) {
        run.glyphShown[code] = run.localeUtf8 || locale_has(cp437_to_unicode(uint8_t(code)));
        if (run.localeUtf8) {
            run.glyphs[code] = {wchar_t(cp437_to_unicode(uint8_t(code))), A_NORMAL};
            continue;
        }
        LocaleGlyph glyph = locale_glyph(uint8_t(code), locale_has);
        run.glyphs[code] = {wchar_t(glyph.character), A_NORMAL};
        if (glyph.lineDrawing) {
            wchar_t character[CCHARW_MAX + 1];
            attr_t attributes;
            short pair;
            if (getcchar(NCURSES_WACS(glyph.lineDrawing), character, &attributes, &pair, nullptr) ==
                OK)
                run.glyphs[code] = {character[0], attributes & A_ALTCHARSET};
        }
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        run.localeText[code].assign(bytes, std::wcrtomb(bytes, wchar_t(glyph.character), &state));
    }
}

void append_locale_text(std::string& text, uint8_t character) {
    text += run.localeText[character];
}

void start() {
    choose_locale();
    SCREEN* screen = terminal_save_modes() ? newterm(nullptr, stdout, stdin) : nullptr;
    // A terminal that cannot move the cursor (TERM=dumb) could only scroll the screen past.
    const char* cursorMotion = screen ? tigetstr("cup") : nullptr;
    if (!cursorMotion || cursorMotion == reinterpret_cast<char*>(-1)) {
        if (screen) {
            endwin();
            delscreen(screen);
            terminal_restore();
        }
        std::fprintf(stderr, "sonavel: cannot drive this terminal (TERM=%s)\n",
                     std::getenv("TERM") ?: "");
        std::exit(1);
    }
    raw();
    noecho();
    nonl();
    const char* noColor = std::getenv("NO_COLOR");
    run = TerminalRun{};
    choose_glyphs();
    // The Linux console is the terminal without a pointer of its own (xterm, tmux and graphical
    // terminals show theirs), so only there the driver's pointer is drawn as an inverted cell.
    const char* term = std::getenv("TERM");
    run.drawPointer = term && std::strncmp(term, "linux", 5) == 0;
    if (has_colors() && !(noColor && *noColor) && pc.videoMode != 7) {
        start_color();
        run.colours16 = COLORS >= 16 && COLOR_PAIRS > 16 * 8;
    } else {
        pc.videoMode = 7;
    }
    run.monochrome = pc.videoMode == 7;
    terminal_install_restore(pc.mouse.installed);
    run.lastShowMs = now_ms();
}

void shutdown(int status) {
    if (!too_small()) show(); // a terminal too small must not hold up the end
    std::string lastText = screen_text(std::min(pc.cursorRow + 1, ScreenRows),
                                       run.localeUtf8 ? append_cp437_utf8 : append_locale_text);
    endwin();
    terminal_restore();
    std::fputs(lastText.c_str(), stdout);
    // NOLINTNEXTLINE(bugprone-unused-return-value): the program ends; nothing is left to tell
    std::fflush(stdout);
    std::fputs(run.errorLines.c_str(), stderr);
    std::exit(status);
}

bool glyph_shown(uint8_t code) {
    return run.glyphShown[code];
}
} // namespace

const PcBackend terminalBackend = {start,         collect_input,  show,       service,
                                   console_copy,  report_message, error_line, ring_bell,
                                   note_activity, mouse_query,    shutdown,   glyph_shown};

} // namespace sonavel
