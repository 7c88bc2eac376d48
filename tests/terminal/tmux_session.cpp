#include "terminal/tmux_session.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/cp437.h"

namespace sonavel {

namespace {
// Long enough for a sanitizer build on a busy machine; a state that never comes fails only then.
constexpr auto PollLimit = std::chrono::seconds(30);
constexpr auto PollPause = std::chrono::milliseconds(20);

std::string run_command(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t count;
        while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

std::string hex_bytes(const std::string& bytes) {
    std::string hex;
    char byte[4];
    for (unsigned char c : bytes) {
        std::snprintf(byte, sizeof byte, "%02x ", c);
        hex += byte;
    }
    return hex;
}

void apply_sgr(const std::string& parameters, PaneCell& style) {
    std::vector<int> codes;
    for (size_t p = 0; p <= parameters.size();) {
        size_t semicolon = parameters.find(';', p);
        if (semicolon == std::string::npos) semicolon = parameters.size();
        codes.push_back(semicolon > p ? std::atoi(parameters.substr(p, semicolon - p).c_str()) : 0);
        p = semicolon + 1;
    }
    for (size_t i = 0; i < codes.size(); i++) {
        int code = codes[i];
        if (code == 0)
            style = PaneCell{.lineDrawing = style.lineDrawing};
        else if (code == 1)
            style.bold = true;
        else if (code == 22)
            style.bold = false;
        else if (code == 7)
            style.reverse = true;
        else if (code == 27)
            style.reverse = false;
        else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97))
            style.foreground = code;
        else if (code == 39)
            style.foreground = -1;
        else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107))
            style.background = code;
        else if (code == 49)
            style.background = -1;
        else if (code == 38 || code == 48)
            i += 2; // 256-colour forms are not used by the backend
    }
}
} // namespace

PaneCells parse_pane(const std::string& capture) {
    PaneCells rows(1);
    PaneCell style;
    for (size_t at = 0; at < capture.size();) {
        if (capture[at] == '\n') {
            rows.emplace_back();
            at++;
        } else if (capture[at] == '\016' || capture[at] == '\017') {
            style.lineDrawing = capture[at++] == '\016';
        } else if (capture.compare(at, 2, "\033[") == 0) {
            size_t end = capture.find('m', at);
            if (end == std::string::npos) break;
            apply_sgr(capture.substr(at + 2, end - at - 2), style);
            at = end + 1;
        } else {
            size_t length;
            PaneCell cell = style;
            cell.glyph = decode_utf8(std::string_view(capture).substr(at), &length);
            at += length;
            rows.back().push_back(cell);
        }
    }
    return rows;
}

PaneSpot find_on_screen(const std::string& screen, const std::string& text) {
    size_t at = screen.find(text);
    if (at == std::string::npos) return {};
    size_t lineStart = screen.rfind('\n', at);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    PaneSpot spot{0, 0};
    for (size_t i = 0; i < lineStart; i++)
        if (screen[i] == '\n') spot.row++;
    for (size_t i = lineStart; i < at;) {
        size_t length;
        decode_utf8(std::string_view(screen).substr(i), &length);
        i += length;
        spot.column++;
    }
    return spot;
}

bool TmuxSession::tmux_installed() {
    return std::system("tmux -V >/dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sonavel-tmux-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    directory = pattern;
    socket = directory + "/tmux.socket";
    std::ofstream(directory + "/tmux.conf") << "set -g status off\n"
                                               "set -g remain-on-exit on\n"
                                               "set -g default-terminal tmux-256color\n"
                                               "set -g escape-time 0\n";
}

TmuxSession::~TmuxSession() {
    if (directory.empty()) return;
    tmux("kill-server");
    std::system(("rm -rf '" + directory + "'").c_str());
}

void TmuxSession::start(const std::string& command, const std::string& environment) {
    // The shell around the program keeps the terminal's modes from before and after it, and
    // reports the exit status, which tmux does not always learn in time. Then it waits: a pane
    // whose shell has ended gets tmux's notice below its last line, which scrolls the screen up.
    std::ofstream(directory + "/run.sh")
        << "stty -g >modes.before\n"
        << "env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 " << environment << " " << command << "\n"
        << "status=$?\n"
           "stty -g >modes.after\n"
           "echo exit status $status\n"
           "read ended\n";
    // The pipe is attached before tmux reads the pane's first byte: both commands run in one go.
    tmux("new-session -d -x 80 -y 25 -s " + std::string(pane) + " -c '" + directory +
         "' 'sh run.sh' \\; pipe-pane -t " + pane + " 'cat >" + directory + "/pane.raw'");
}

std::string TmuxSession::raw_output(const std::string& through) {
    std::string raw;
    poll_until([&] {
        std::ifstream in(directory + "/pane.raw", std::ios::binary);
        raw.assign(std::istreambuf_iterator<char>(in), {});
        return raw.find(through) != std::string::npos;
    });
    return raw;
}

std::string TmuxSession::modes(const std::string& when) {
    std::ifstream in(directory + "/modes." + when);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string TmuxSession::tmux(const std::string& arguments) {
    return run_command("tmux -S '" + socket + "' -f '" + directory + "/tmux.conf' " + arguments +
                       " 2>&1");
}

std::string TmuxSession::screen() {
    return tmux(std::string("capture-pane -p -t ") + pane);
}

PaneCells TmuxSession::cells() {
    return parse_pane(tmux(std::string("capture-pane -p -e -t ") + pane));
}

std::string TmuxSession::row(int y) {
    std::string text = screen();
    size_t start = 0;
    for (int i = 0; i < y && start != std::string::npos; i++) {
        start = text.find('\n', start);
        if (start != std::string::npos) start++;
    }
    if (start == std::string::npos) return "";
    return text.substr(start, text.find('\n', start) - start);
}

void TmuxSession::keys(const std::string& tmuxKeys) {
    tmux(std::string("send-keys -t ") + pane + " " + tmuxKeys);
}

void TmuxSession::type(const std::string& text) {
    send_bytes(text);
}

void TmuxSession::send_bytes(const std::string& bytes) {
    tmux(std::string("send-keys -t ") + pane + " -H " + hex_bytes(bytes));
}

void TmuxSession::click(int button, int column, int row) {
    std::string at =
        std::to_string(button) + ";" + std::to_string(column + 1) + ";" + std::to_string(row + 1);
    send_bytes("\033[<" + at + "M");
    send_bytes("\033[<" + at + "m");
}

void TmuxSession::move_pointer(int column, int row) {
    send_bytes("\033[<35;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + "M");
}

bool TmuxSession::poll_until(const std::function<bool()>& condition) {
    auto end = std::chrono::steady_clock::now() + PollLimit;
    do {
        if (condition()) return true;
        std::this_thread::sleep_for(PollPause);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool TmuxSession::wait_until(const std::function<bool(const std::string&)>& condition) {
    return poll_until([&] { return condition(screen()); });
}

bool TmuxSession::wait_for(const std::string& text) {
    return wait_for_all({text});
}

bool TmuxSession::wait_for_all(const std::vector<std::string>& texts) {
    return wait_until([&](const std::string& shown) {
        for (const std::string& text : texts)
            if (shown.find(text) == std::string::npos) return false;
        return true;
    });
}

bool TmuxSession::wait_for_exit(const std::string& status) {
    return wait_for("exit status " + status);
}

std::string TmuxSession::display(const std::string& format) {
    std::string shown = tmux(std::string("display -p -t ") + pane + " '" + format + "'");
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return shown;
}

int TmuxSession::program_pid() {
    std::string shell = display("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int pid = -1;
    children >> pid;
    return pid;
}

} // namespace sonavel
