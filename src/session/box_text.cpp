#include "session/box_text.h"

#include <string_view>
#include <vector>

namespace sonavel {

namespace {
constexpr std::string_view Gap = "...";

void append_line(std::string& out, std::string_view line, size_t room) {
    if (line.size() <= room) {
        out += line;
        return;
    }
    const size_t kept = room - Gap.size();
    const size_t head = kept / 2;
    out.append(line.substr(0, head)).append(Gap).append(line.substr(line.size() - (kept - head)));
}
} // namespace

std::string shorten_long_lines(const char* text, int room) {
    std::string out;
    std::string_view rest = text;
    for (;;) {
        const size_t end = rest.find('\n');
        append_line(out, rest.substr(0, end), size_t(room));
        if (end == std::string_view::npos) return out;
        out += '\n';
        rest.remove_prefix(end + 1);
    }
}

std::string wrapped_box_text(const std::vector<std::string>& lines) {
    constexpr size_t Width = 70; // text columns of a line
    constexpr size_t Lines = 18; // lines of the box, its last one included
    std::vector<std::string> rows;
    for (std::string line : lines) {
        while (!line.empty()) {
            size_t cut = line.size() <= Width ? line.size() : line.rfind(' ', Width);
            if (cut == std::string::npos || cut == 0) cut = Width;
            rows.push_back(line.substr(0, cut));
            line.erase(0, cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
        }
    }
    // The last line, what was written or what failed, is kept when the notes do not all fit.
    if (rows.size() > Lines - 1) {
        const std::string last = rows.back();
        const size_t hidden = rows.size() - (Lines - 3);
        rows.resize(Lines - 3);
        rows.push_back("(" + std::to_string(hidden - 1) + " more lines not shown)");
        rows.push_back(last);
    }
    std::string text;
    for (const std::string& row : rows) text += " " + row + " \n";
    return text + " Press any PC key. ";
}

std::vector<std::string> clause_lines(std::string_view text, size_t room) {
    std::vector<std::string> lines;
    while (text.size() > room) {
        size_t mark = std::string_view::npos;
        for (size_t at = 0; at + 1 < text.size() && at + 1 <= room; ++at)
            if ((text[at] == ',' || text[at] == ':' || text[at] == ';') && text[at + 1] == ' ')
                mark = at;
        if (mark == std::string_view::npos) break;
        lines.emplace_back(text.substr(0, mark + 1));
        text.remove_prefix(mark + 2);
    }
    lines.emplace_back(text);
    return lines;
}

} // namespace sonavel
