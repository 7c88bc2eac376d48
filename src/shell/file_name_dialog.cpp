#include "shell/file_name_dialog.h"

#include "input/prompts.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {
constexpr int NameMaxLength = 50;
}

bool ask_file_name(const char* title, const char* question, std::string* name,
                   const std::string& preset) {
    Window* window = nullptr;
    open_window(Centred, Centred, 60, 3, title, Overlay, &window, dialog_colours);
    put_text(question);
    const bool shown = !preset.empty();
    if (shown) {
        const int column = area_column(), row = area_row();
        put_text(preset.substr(0, NameMaxLength).c_str());
        move_to(column, row);
    }
    char typed[NameMaxLength + 1];
    const int result =
        line_input_in_window(shown ? InputShowValue : 0, NameMaxLength, window, typed);
    if (result == -1 && shown) {
        *name = preset.substr(0, NameMaxLength);
        return true;
    }
    if (result != 1) return false;
    *name = typed;
    return true;
}
