#include "shell/file_name_dialog.h"

#include "input/prompts.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {
constexpr int NameMaxLength = 50;
}

bool ask_file_name(const char* title, const char* question, std::string* name) {
    Window* window = nullptr;
    open_window(Centred, Centred, 60, 3, title, Overlay, &window, dialog_colours);
    put_text(question);
    char typed[NameMaxLength + 1];
    if (line_input_in_window(0, NameMaxLength, window, typed) != 1) return false;
    *name = typed;
    return true;
}
