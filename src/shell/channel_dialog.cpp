#include "shell/channel_dialog.h"

#include "input/prompts.h"
#include "shell/shell_state.h"
#include "ui/screen.h"
#include "ui/window.h"

int channel_dialog(int* channel) {
    Window* window = nullptr;
    open_window(-1, 20, 60, 3, " Change MIDI Channel ", Overlay, &window, dialog_colours);
    put_text(" MIDI Channel [1-16]: ");
    *channel = shellState.transferChannel + 1;
    return integer_input(InputShowValue, 2, 1, 16, window, channel);
}
