// Message boxes: error callouts and boxes, and notices, sized to their text.
#pragma once

#include <string>
#include <vector>

#include "ui/window.h"

namespace sonavel {

enum MessageBoxKind { ErrorCalloutBox, ErrorBox, NoticeBox };

// A box's width or height taken from its text: the longest line + 3, the lines + 2.
constexpr int FitText = -1;

int longest_line(const char* text);
int count_lines(const char* text);

Window* show_error_callout(WindowPlace column, WindowPlace row, int width, int height,
                           const char* text);
Window* show_error_box(WindowPlace column, WindowPlace row, int width, int height,
                       const char* text);
Window* show_notice(WindowPlace column, WindowPlace row, int width, int height, const char* text);
void close_message_box(Window* box);

// waitMode < 0: only opens the box and returns it; 0: waits for a key or click, consumes it and
// closes; > 0: waits until input is pending, closes and leaves the key unread. Returns null once
// the box is closed.
Window* message_and_wait(MessageBoxKind kind, WindowPlace column, WindowPlace row, int width,
                         int height, const char* text, int waitMode);

// An error that waits for any PC key, sized to its text: an ErrorCalloutBox points at the window
// that is current, an ErrorBox stands in the middle of the screen. The box closes as soon as input
// is pending; that key or click is then consumed.
void error_until_key(MessageBoxKind kind, const char* text);
// The lines in a centred box (see wrapped_box_text) until any key, which is consumed.
void report_until_key(MessageBoxKind kind, const std::vector<std::string>& lines);

void press_any_key();
void press_return_to_exit();

} // namespace sonavel
