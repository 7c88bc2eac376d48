// The text the screen shows, as UTF-8.
#pragma once

#include <string>

// One row of video memory with its trailing blanks removed.
std::string screen_row_text(int row);

// Rows 0 .. rows - 1, each ended by "\n".
std::string screen_text(int rows);
