#include "shell/channel_dialog.h"

#include "input/prompts.h"
#include "shell/shell_state.h"
#include "ui/screen.h"

int channel_dialog(int* channel) {
    Window* window = open_prompt_window(60, " Change MIDI Channel ");
    put_text(" MIDI Channel [1-16]: ");
    *channel = shellState.transferChannel + 1;
    return integer_input(InputShowValue, 2, 1, 16, window, channel);
}
