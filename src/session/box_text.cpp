#include "session/box_text.h"

#include <string_view>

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
