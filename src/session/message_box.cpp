// Message boxes: windows sized to their text, opened over whatever is on the screen.
#include "session/message_box.h"

#include <string>

#include "input/keyboard.h"
#include "platform/pc.h"
#include "session/box_text.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace sonavel {

namespace {
struct BoxStyle {
    WindowKind kind;
    const char* title;
    const ColourSet* colours;
};

// Indexed by MessageBoxKind.
const BoxStyle boxStyles[] = {
    {Callout, " ERROR ", &error_colours},
    {Overlay, " ERROR ", &error_colours},
    {Overlay, "", &menu_colours},
};

Window* open_box(MessageBoxKind kind, WindowPlace column, WindowPlace row, int width, int height,
                 const char* text) {
    const BoxStyle& style = boxStyles[kind];
    // A box sized to its text stays on the screen: a longer line (a long path) is shortened there;
    // the report keeps the whole text.
    const std::string shown = width == FitText ? shorten_long_lines(text, BoxTextRoom) : text;
    if (width == FitText) width = longest_line(shown.c_str()) + 3;
    if (height == FitText) height = count_lines(text) + 2;
    Window* box = nullptr;
    if (!open_window(column, row, width, height, style.title, style.kind, &box, *style.colours))
        return nullptr;
    clear_window(box, box->textAttribute);
    put_text(shown.c_str());
    pc_report_message(text);
    return box;
}
} // namespace

int longest_line(const char* text) {
    unsigned longest = 0, run = 0;
    for (;; ++text) {
        if (*text == '\n' || *text == '\0') {
            if (run > longest) longest = run;
            run = 0;
            if (*text == '\0') return longest;
        } else {
            ++run;
        }
    }
}

int count_lines(const char* text) {
    int lines = 1;
    for (; *text; ++text) lines += *text == '\n';
    return lines;
}

Window* show_error_callout(WindowPlace column, WindowPlace row, int width, int height,
                           const char* text) {
    return open_box(ErrorCalloutBox, column, row, width, height, text);
}

Window* show_error_box(WindowPlace column, WindowPlace row, int width, int height,
                       const char* text) {
    return open_box(ErrorBox, column, row, width, height, text);
}

Window* show_notice(WindowPlace column, WindowPlace row, int width, int height, const char* text) {
    return open_box(NoticeBox, column, row, width, height, text);
}

void close_message_box(Window* box) {
    close_window(box);
}

Window* message_and_wait(MessageBoxKind kind, WindowPlace column, WindowPlace row, int width,
                         int height, const char* text, int waitMode) {
    Window* box = open_box(kind, column, row, width, height, text);
    if (waitMode < 0) return box;
    if (waitMode == 0)
        wait_key_or_click();
    else
        wait_input_pending();
    close_message_box(box);
    return nullptr;
}

void error_until_key(MessageBoxKind kind, const char* text) {
    const WindowPlace position = kind == ErrorCalloutBox ? AtCurrentFrame : Centred;
    message_and_wait(kind, position, position, FitText, FitText, text, 1);
    wait_key_or_click();
}

void press_any_key() {
    message_and_wait(NoticeBox, Centred, 22, FitText, 3, " Press any PC key. ", 0);
}

void press_return_to_exit() {
    message_and_wait(NoticeBox, Centred, 22, FitText, 3, " Press <RETURN> to Exit. ", 1);
}

void report_until_key(MessageBoxKind kind, const std::vector<std::string>& lines) {
    message_and_wait(kind, Centred, Centred, FitText, FitText, wrapped_box_text(lines).c_str(), 0);
}

} // namespace sonavel
