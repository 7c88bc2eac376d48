// Lines of a message box's text fitted to the 80-column screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sonavel {

// The widest text line a box sized to its text can hold and keep its frame on the screen.
constexpr int BoxTextRoom = 80 - 3;

// The text with each line longer than room cut to room characters by putting "..." in its middle
// (the screen's code page has no ellipsis): the start still says what happened, the end keeps the
// file's own name and the text's closing dots.
std::string shorten_long_lines(const char* text, int room);

// The text of a box that waits for a key: every line framed by blanks, a long one cut at a blank
// to 70 columns, at most 18 lines in all (the last line kept, the count of those left out before
// it), then "Press any PC key.".
std::string wrapped_box_text(const std::vector<std::string>& lines);
// A one-line text as lines of at most room characters, broken after the last ", ", ": " or "; "
// that lets a line fit (the blank dropped); a part that no such break shortens enough stays whole.
std::vector<std::string> clause_lines(std::string_view text, size_t room);

} // namespace sonavel
