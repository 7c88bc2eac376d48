// The terminal backend in a real terminal: term-probe runs in tmux at 80 x 25, keys and mouse
// reports go in as the terminal would send them, and the pane shows what the program drew.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"

namespace {
const std::string probe = std::string(SONAVEL_BUILD_DIR) + "/term-probe";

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

struct Cell {
    char32_t glyph;
    int foreground = -1,
        background = -1; // SGR colour numbers (30-37, 90-97 / 40-47, 100-107); -1 default
    bool bold = false, reverse = false;
};

// The pane's rows as cells, from capture-pane -e: text with SGR sequences.
std::vector<std::vector<Cell>> parse_pane(const std::string& capture) {
    std::vector<std::vector<Cell>> rows(1);
    Cell style{U' '};
    for (size_t at = 0; at < capture.size();) {
        if (capture[at] == '\n') {
            rows.emplace_back();
            at++;
        } else if (capture.compare(at, 2, "\033[") == 0) {
            size_t end = capture.find('m', at);
            std::string parameters = capture.substr(at + 2, end - at - 2);
            at = end + 1;
            std::vector<int> codes;
            for (size_t p = 0; p <= parameters.size();) {
                size_t semicolon = parameters.find(';', p);
                if (semicolon == std::string::npos) semicolon = parameters.size();
                codes.push_back(
                    semicolon > p ? std::atoi(parameters.substr(p, semicolon - p).c_str()) : 0);
                p = semicolon + 1;
            }
            for (size_t i = 0; i < codes.size(); i++) {
                int code = codes[i];
                if (code == 0)
                    style = Cell{U' '};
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
        } else {
            size_t length;
            Cell cell = style;
            cell.glyph = decode_utf8(std::string_view(capture).substr(at), &length);
            at += length;
            rows.back().push_back(cell);
        }
    }
    return rows;
}

class TmuxTerminal : public ::testing::Test {
  protected:
    std::string socket, directory;

    void SetUp() override {
        if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/sonavel-tmux-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        socket = directory + "/tmux.socket"; // the server, its socket and its files stay in here
        std::ofstream(directory + "/tmux.conf") << "set -g status off\n"
                                                   "set -g remain-on-exit on\n"
                                                   "set -g default-terminal tmux-256color\n"
                                                   "set -g escape-time 0\n";
    }

    void TearDown() override {
        if (socket.empty()) return;
        tmux("kill-server");
        std::system(("rm -rf " + directory).c_str());
    }

    std::string tmux(const std::string& arguments) {
        return run_command("tmux -S " + socket + " -f " + directory + "/tmux.conf " + arguments +
                           " 2>&1");
    }

    void start(const std::string& environment = "") {
        // The shell reports the exit status, which tmux does not always learn in time.
        tmux("new-session -d -x 80 -y 25 -s probe \"sh -c '(exec env " + environment + " " + probe +
             "); echo exit status \\$?'\"");
        ASSERT_TRUE(wait_for("ready")) << screen();
    }

    std::string screen() { return tmux("capture-pane -p -t probe"); }

    // Waits (boundedly) until the pane shows the text.
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 200; i++) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // Waits until the shell around the program reports how it ended.
    bool wait_for_exit(const std::string& status) { return wait_for("exit status " + status); }

    // The program runs as the child of the pane's shell.
    int program_pid() {
        std::string shell = tmux("display -p -t probe '#{pane_pid}'");
        shell.pop_back();
        std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
        int pid = -1;
        children >> pid;
        return pid;
    }

    // Waits until the last line the program printed is this one.
    bool wait_for_last_line(const std::string& line) {
        for (int i = 0; i < 200; i++) {
            std::string text = screen();
            size_t end = text.find_last_not_of("\n ");
            size_t start = text.rfind('\n', end);
            start = start == std::string::npos ? 0 : start + 1;
            if (end != std::string::npos && text.substr(start, end - start + 1) == line)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // Mouse reports in the SGR form the terminal sends, press and release at a cell.
    void click(int button, int column, int row) {
        for (char final : {'M', 'm'}) {
            std::string report = "\033[<" + std::to_string(button) + ";" +
                                 std::to_string(column + 1) + ";" + std::to_string(row + 1) + final;
            std::string hex;
            char byte[4];
            for (unsigned char c : report) {
                std::snprintf(byte, sizeof byte, "%02x ", c);
                hex += byte;
            }
            tmux("send-keys -t probe -H " + hex);
        }
    }
};

TEST_F(TmuxTerminal, KeysArriveAsBiosWords) {
    start();
    struct Case {
        const char* tmuxKey;
        const char* line;
    } cases[] = {{"a", "key 1E61"},      {"A", "key 1E41"},     {"Enter", "key 1C0D"},
                 {"Escape", "key 011B"}, {"Space", "key 3920"}, {"BSpace", "key 0E08"},
                 {"Tab", "key 0F09"},    {"F1", "key 3B00"},    {"F10", "key 4400"},
                 {"Home", "key 4700"},   {"Up", "key 4800"},    {"PPage", "key 4900"},
                 {"Left", "key 4B00"},   {"Right", "key 4D00"}, {"End", "key 4F00"},
                 {"Down", "key 5000"},   {"NPage", "key 5100"}, {"IC", "key 5200"},
                 {"DC", "key 5300"},     {"C-b", "key 3002"},   {"C-q", "key 1011"},
                 {"C-r", "key 1312"},    {"C-v", "key 2F16"}};
    for (const Case& c : cases) {
        tmux(std::string("send-keys -t probe ") + c.tmuxKey);
        EXPECT_TRUE(wait_for_last_line(c.line)) << c.tmuxKey << "\n" << screen();
    }
}

TEST_F(TmuxTerminal, ClicksAreDriverReleasesAtTheirCell) {
    start();
    click(0, 3, 1);
    EXPECT_TRUE(wait_for("click 17 at 3,1")) << screen();
    click(2, 79, 24);
    EXPECT_TRUE(wait_for("click 18 at 79,24")) << screen();
}

TEST_F(TmuxTerminal, CellsShowTheirGlyphsAndColours) {
    start();
    std::vector<std::vector<Cell>> rows = parse_pane(tmux("capture-pane -p -e -t probe"));
    ASSERT_GE(rows.size(), 3u);
    ASSERT_GE(rows[1].size(), 16u);
    EXPECT_EQ(rows[0][0].glyph, U'╔');
    EXPECT_EQ(rows[0][1].glyph, U'═');
    EXPECT_EQ(rows[2][9].glyph, U'╝');
    std::u32string glyphs;
    for (int x = 2; x < 8; x++) glyphs += rows[1][x].glyph;
    EXPECT_EQ(glyphs, U"■▲▼↑↓│");
    // 0x1E: yellow on blue; 0x4F: bright white on red; 0x70: black on grey.
    EXPECT_EQ(rows[0][1].foreground, 93);
    EXPECT_EQ(rows[0][1].background, 44);
    EXPECT_EQ(rows[1][2].foreground, 97);
    EXPECT_EQ(rows[1][2].background, 41);
    EXPECT_EQ(rows[1][12].foreground, 30);
    EXPECT_EQ(rows[1][12].background, 47);
    // The mouse cursor starts at (0, 0): that cell is shown with its attribute inverted (0x1E gives
    // 0x61).
    EXPECT_EQ(rows[0][0].foreground, 34);
    EXPECT_EQ(rows[0][0].background, 43);
}

TEST_F(TmuxTerminal, TheDriverCursorIsTheCellInverted) {
    start();
    tmux("send-keys -t probe -H 1b 5b 3c 33 35 3b 34 3b 32 4d"); // pointer moves to cell (3, 1)
    for (int i = 0; i < 200; i++) {
        std::vector<std::vector<Cell>> rows = parse_pane(tmux("capture-pane -p -e -t probe"));
        if (rows.size() > 1 && rows[1].size() > 3 && rows[1][3].background == 43) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::vector<std::vector<Cell>> rows = parse_pane(tmux("capture-pane -p -e -t probe"));
    ASSERT_GE(rows[1].size(), 4u);
    EXPECT_EQ(rows[1][3].glyph, U'▲');
    EXPECT_EQ(rows[1][3].foreground, 34); // 0x1E under the cursor becomes 0x61: blue on brown
    EXPECT_EQ(rows[1][3].background, 43);
    EXPECT_EQ(rows[0][0].background, 44); // the cell it left is drawn again as it is
}

TEST_F(TmuxTerminal, NoColourGivesMonochromeAndNoMouseGivesNoDriver) {
    start("NO_COLOR=1 SONAVEL_MOUSE=none");
    EXPECT_TRUE(wait_for("ready mode 7 mouse 0")) << screen();
    std::vector<std::vector<Cell>> rows = parse_pane(tmux("capture-pane -p -e -t probe"));
    ASSERT_GE(rows[1].size(), 13u);
    EXPECT_TRUE(rows[1][12].reverse);
    EXPECT_EQ(rows[0][0].foreground, -1);
    EXPECT_EQ(rows[0][0].background, -1);
    click(0, 3, 1);
    tmux("send-keys -t probe x");
    EXPECT_TRUE(wait_for("key 2D78")) << screen();
    EXPECT_EQ(screen().find("click"), std::string::npos);
}

TEST_F(TmuxTerminal, ASmallTerminalGetsANoticeAndAResizeRedraws) {
    start();
    tmux("resize-window -t probe -x 60 -y 20");
    EXPECT_TRUE(wait_for("needs a terminal of 80 x 25")) << screen();
    tmux("resize-window -t probe -x 80 -y 25");
    EXPECT_TRUE(wait_for("ready mode 3")) << screen();
    EXPECT_NE(screen().find("╔════════╗"), std::string::npos);
    tmux("send-keys -t probe z");
    EXPECT_TRUE(wait_for("key 2C7A")) << screen();
}

TEST_F(TmuxTerminal, TheEndLeavesTheLastScreenInTheNormalTerminal) {
    start();
    tmux("send-keys -t probe q");
    EXPECT_TRUE(wait_for("key 1071")) << screen();
    EXPECT_TRUE(wait_for_exit("0")) << screen();
    std::string text = screen();
    EXPECT_NE(text.find("║ ■▲▼↑↓│ ║  mono"), std::string::npos) << text;
    EXPECT_NE(text.find("key 1071"), std::string::npos) << text;
}

TEST_F(TmuxTerminal, ASignalRestoresTheTerminal) {
    start();
    tmux("send-keys -t probe a");
    ASSERT_TRUE(wait_for("key 1E61"));
    int pid = program_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_TRUE(wait_for_exit("143")) << screen(); // killed by the signal
    // Back in the normal screen: the alternate screen's frame is gone, and mouse reporting is off.
    EXPECT_EQ(screen().find("╔"), std::string::npos) << screen();
    EXPECT_EQ(tmux("display -p -t probe '#{mouse_any_flag}#{alternate_on}'"), "00\n");
}
} // namespace
