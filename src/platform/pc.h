// The PC that Sonavel runs on: the BIOS and DOS services the program uses, provided on Linux by one
// of two backends (a real terminal through ncursesw, or batch: in memory, keys from a script on
// standard input). The rest of the program talks to the machine only through these functions and
// never knows which backend runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sonavel {

// ---- Start and end -----------------------------------------------------------------------------

// Chooses the backend (terminal when standard input and output are terminals, batch otherwise) and
// brings the machine up: an 80 x 25 screen of blanks in attribute 0x07, cursor at (0, 0) with scan
// lines 6-7, no key waiting.
void pc_start();

// Restores the terminal and ends the process with this exit status. Every way out of the program
// goes here.
[[noreturn]] void pc_exit(int status);

// Shows the video memory now (the terminal backend otherwise shows it whenever the program waits
// for input).
void pc_flush();

// Cheap enough for busy loops to call often: shows pending screen changes at most every ~30 ms and
// handles a resized terminal and signals.
void pc_service();

// ---- Video: memory and BIOS services (display page 0) ------------------------------------------

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

// The text video buffer at this segment: 0xB800 in colour mode 3, 0xB000 in monochrome mode 7. 80 x
// 25 cells, each a code page 437 character followed by its attribute; cell (x, y) at byte y * 160 +
// x * 2. Null for a segment that holds no text buffer in the current mode.
uint8_t* pc_video_memory(uint16_t segment);

int bios_video_mode(); // 3 or 7

// Whether the screen shows this code page 437 character as its own glyph. A terminal whose locale
// lacks the glyph shows a stand-in (an ASCII character, a piece of its line-drawing set) that may
// look like another character's, so a picture made of such glyphs needs ASCII of its own there.
bool pc_glyph_shown(uint8_t code);

void bios_read_cursor(int* row, int* column, int* startLine, int* endLine);
void bios_set_cursor_position(int row, int column);
// A start line with bit 5 set (0x20) hides the cursor.
void bios_set_cursor_shape(int startLine, int endLine);

// Scrolls the rectangle (inclusive) up or down by lines, filling the freed lines with blanks in
// attribute; lines = 0 blanks the whole rectangle.
void bios_scroll_up(int lines, int top, int left, int bottom, int right, uint8_t attribute);
void bios_scroll_down(int lines, int top, int left, int bottom, int right, uint8_t attribute);

// ---- DOS console -------------------------------------------------------------------------------

// Standard output through the console TTY at the hardware cursor: printable characters are stored
// at the cursor keeping the cell's attribute, '\n' is a carriage return and line feed, '\r' returns
// to column 0, backspace moves left, 7 rings the bell; output wraps at column 80 and scrolls the
// whole screen at the bottom.
void dos_write(const char* text, size_t length);
void dos_write_string(const char* text);

// Direct console output of one character (the bell is character 7).
void dos_direct_output(char character);

// Console input of one character without echo: waits for a keystroke; an extended key gives 0 first
// and its scan code at the next call.
int dos_read_char_no_echo();

// ---- BIOS keyboard service ---------------------------------------------------------------------

// Function 1: true when a keystroke waits (a word of 0 counts too); its word is stored and the key
// stays waiting. When none waits the call sleeps in the kernel until new input (a key, the pointer,
// a click), a resize or a signal arrives, so that a loop that only waits for input does not spin;
// not so when pc_service or bios_tick_count was called since the last look, as a busy loop that
// works between its looks does.
bool bios_key_available(uint16_t* word);

// Function 0: waits for a keystroke and removes it. The word has the scan code high and the
// character low.
uint16_t bios_read_key();

// ---- Mouse driver (interrupt 0x33), in 640 x 200 mouse units, 8 to a cell ----------------------

bool dos_mouse_vector_present(); // the interrupt vector is set and does not point at a bare IRET
int mouse_reset();               // function 0: 0xFFFF with a driver, 0 without
void mouse_show(); // function 1 (the driver keeps a hide counter: shown when it reaches 0)
void mouse_hide(); // function 2
void mouse_get_state(int* buttons, int* x, int* y); // function 3: bit 0 left, bit 1 right
void mouse_set_position(int x, int y);              // function 4
// Function 6: releases of button since the last query, and the position of the last one.
int mouse_release_info(int button, int* x, int* y);

// ---- BIOS time of day --------------------------------------------------------------------------

constexpr uint32_t TicksPerDay = 0x1800B0; // 18.2 ticks a second; the count wraps to 0 at midnight

// Ticks since midnight. A read that finds the count unchanged since the previous read yields
// briefly first.
uint32_t bios_tick_count();

// Replaces the time of day behind bios_tick_count (tests); null brings the time of day back.
void pc_set_tick_source(uint32_t (*source)());

// ---- Reports for scripted use ------------------------------------------------------------------

// The text of a message box that has just opened; the batch backend copies it to standard error.
void pc_report_message(const char* text);

// A line (without its line end) for standard error. The terminal holds it back until the end of
// the program has given the terminal back, where leaving the full screen would wipe it.
void pc_error_line(const char* text);

} // namespace sonavel
