#include "shell/input_settings.h"

#include <cstdio>

#include "mpu/mpu.h"
#include "platform/mpu401_card.h"
#include "prompts/prompts.h"
#include "session/exit_program.h"
#include "session/file_name_dialog.h"
#include "session/shell_state.h"
#include "shell/channel_dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace sonavel {

namespace {

constexpr int PortMaxLength = 4;

constexpr const char* inputTypes[] = {".FZP", ".FZF", ".FZB", ".FZV", ".FZE"};

Window* open_settings_panel() {
    Window* panel = nullptr;
    open_window(57, 4, 22, 5, " Input Settings ", Overlay, &panel, panel_colours);
    clear_window(panel, 0);
    print_formatted(" MIDI Port:    %04X", shellState.mpuPortBase);
    print_formatted("\n MIDI Channel:   %2d", shellState.transferChannel + 1);
    print_formatted("\n Default Type: %s", shellState.defaultInputType);
    return panel;
}

// A typed name becomes the input, which the outer loop then loads; Esc or an empty name changes
// nothing.
void read_file_name() {
    if (!ask_file_name("", " Input Filename? ", &shellState.inputBaseName)) return;
    shellState.downloadRequested = false;
    shellState.inputFileGiven = true;
}

void choose_input_type(Window* panel) {
    const char items[] = "Parameter File  (*.FZP)/Full File       (*.FZF)/Bank File       (*.FZB)/"
                         "Voice File      (*.FZV)/Effect File     (*.FZE)";
    int choice = choose_from_menu(items, " Default File Type ");
    close_window(panel);
    if (choice < 1) exit_program(0);
    shellState.defaultInputType = inputTypes[choice - 1];
}

void set_port(Window* panel) {
    Window* window = open_prompt_window(60, " Set MIDI Port Address ");
    const char* question = " MIDI Port (hex value): ";
    for (;;) {
        put_text(question);
        char typed[PortMaxLength + 1];
        unsigned port;
        if (line_input(false, PortMaxLength, PortMaxLength, typed) != 1) break;
        if (sscanf(typed, "%x%*c", &port) == 1) {
            close_window(window);
            close_window(panel);
            shellState.mpuPortBase = mpu_set_port(static_cast<uint16_t>(port));
            return;
        }
        clear_window(window, 0);
        question = " Please enter a hex port address: ";
    }
    close_window(window);
    close_window(panel);
}

// The gap cheap interfaces need between System Exclusive messages; --midi-gap sets it too.
void set_message_gap(Window* panel) {
    Window* window = open_prompt_window(60, " MIDI Message Gap ");
    put_text(" Wait after each message (ms) [0-1000]: ");
    int gap = shellState.midiGapMs;
    if (integer_input(InputShowValue, 4, 0, 1000, window, &gap)) {
        shellState.midiGapMs = gap;
        mpu401_card_set_message_gap(gap * 1000);
    }
    close_window(panel);
}

} // namespace

void input_settings_menu() {
    Window* panel = open_settings_panel();
    const char items[] =
        "Download From FZ/Read from File/New MIDI Channel/Change Default Input File Type/"
        "Gap After MIDI Messages/Set MIDI Port Base Address/Exit Sonavel";
    switch (choose_from_menu(items, " Input Options ")) {
    case 1:
        shellState.downloadRequested = true;
        shellState.inputFileGiven = false;
        close_window(panel);
        return;
    case 2:
        read_file_name();
        close_window(panel);
        return;
    case 3:
        channel_dialog();
        close_window(panel);
        return;
    case 4:
        choose_input_type(panel);
        return;
    case 5:
        set_message_gap(panel);
        return;
    case 6:
        set_port(panel);
        return;
    default: // Esc and "Exit Sonavel"
        close_window(panel);
        exit_program(0);
    }
}

} // namespace sonavel
