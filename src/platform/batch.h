// Running the machine inside the test program: a fresh batch machine with a key script, and what it
// shows.
//
// The screen log that SONAVEL_SCREEN_LOG writes is kept here in memory: one screen before each
// script item is handed to the program, and one when the program ends (pc_exit). Lines of the
// screen text have their trailing blanks removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonavel {

struct BatchOptions {
    bool mousePresent = true;
    int videoMode = 3; // 3 colour, 7 monochrome
};

// Thrown when the program waits for a key after the script is used up (the real program prints one
// line and exits with status 1). Not a std::exception, so that no handler of the program swallows
// it.
struct BatchOutOfInput {
    const char* what() const { return "ran out of input while waiting for a key"; }
};

// Thrown by pc_exit, which in the test program must not end the process.
struct BatchExit {
    int status;
};

// Resets the whole machine (screen, cursor, keys, mouse driver) to the state pc_start leaves, with
// this script (key script syntax in platform/key_script.h). A bad item in the script throws
// KeyScriptError when it is reached.
void batch_reset(const std::string& script, BatchOptions options = {});

// Ends in-process use: the next pc_start starts a machine of its own again.
void batch_finish();

// Keys typed while the program runs: the items go at the end of the in-process run's script.
void batch_type(const std::string& script);

std::vector<std::string> batch_screen_lines(); // 25 rows
std::string batch_screen_line(int row);
uint8_t batch_char(int x, int y);
uint8_t batch_attribute(int x, int y);

struct BatchCursor {
    int row, column, startLine, endLine;
};
BatchCursor batch_cursor();

const std::string& batch_stdout();                  // the copy of DOS standard output, UTF-8
const std::vector<std::string>& batch_messages();   // texts given to pc_report_message
const std::vector<std::string>& batch_screen_log(); // each a whole screen text of 25 lines
int batch_bells();
bool batch_mouse_cursor_shown(); // the driver's hide counter is 0

} // namespace sonavel
