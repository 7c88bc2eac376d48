// The line editor, the value prompts and the menus with any keys and clicks, alone and inside the
// whole program on the demo dump. The first byte picks the piece and its settings, the rest is the
// key script.
#include <cstring>
#include <string>

#include "fuzz_machine.h"
#include "input/prompts.h"
#include "shell/main_loop.h"
#include "ui/menu.h"
#include "ui/window.h"

namespace {
// One short column, a long one that scrolls, and one item.
const char* const itemLists[] = {
    "High Limit (MaxT)/Low Limit (MinT)/Volume/Channel (MIDI)/Output Channel",
    "Item 01/Item 02/Item 03/Item 04/Item 05/Item 06/Item 07/Item 08/Item 09/Item 10/Item 11/"
    "Item 12/Item 13/Item 14/Item 15/Item 16/Item 17/Item 18/Item 19/Item 20/Item 21/Item 22/"
    "Item 23/Item 24/Item 25",
    "Exchange Banks"};

Window* prompt_window() {
    Window* window = nullptr;
    open_window(-1, 20, 60, 3, " Prompt ", Overlay, &window, dialog_colours);
    return window;
}

void run_piece(uint8_t choice) {
    const int flags = (choice >> 3) & 3;
    const int minimum = choice & 0x20 ? 10 : 0, maximum = choice & 0x40 ? 50 : 127;
    int value = (minimum + maximum) / 2;
    switch (choice % 6) {
    case 0: {
        std::string items = itemLists[(choice >> 3) % std::size(itemLists)];
        choose_from_menu(items.data(), " Menu ");
        break;
    }
    case 1: {
        char buffer[13];
        line_input(choice & 8, 12, 12 + (choice >> 4), buffer);
        break;
    }
    case 2:
        integer_input(flags, 3, minimum, maximum, prompt_window(), &value);
        break;
    case 3:
        note_input(flags, 4, minimum, maximum, prompt_window(), &value);
        break;
    case 4:
        note_pair_input(flags, 4, minimum, maximum, prompt_window(), &value, value + 1);
        break;
    case 5: {
        char program[] = "sonavel", dump[] = "DEMO.FZF";
        char* argv[] = {program, dump, nullptr};
        start_up(2, argv);
        run_outer_loop();
    }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz_start(fuzz_key_script(data + 1, size - 1), data[0] & 0x80);
    fuzz_run([&] { run_piece(data[0]); });
    return 0;
}
