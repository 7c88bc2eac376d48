#include "platform/screen_text.h"

#include "core/cp437.h"
#include "platform/pc.h"
#include "platform/pc_state.h"

namespace sonavel {

void append_cp437_utf8(std::string& text, uint8_t character) {
    append_utf8(text, cp437_to_unicode(character));
}

std::string screen_row_text(int row, CellEncoder encode) {
    std::string text;
    size_t kept = 0;
    for (int x = 0; x < ScreenColumns; x++) {
        uint8_t character = pc.video[row * 160 + x * 2];
        encode(text, character);
        if (cp437_to_unicode(character) != U' ') kept = text.size();
    }
    text.resize(kept);
    return text;
}

std::string screen_text(int rows, CellEncoder encode) {
    std::string text;
    for (int row = 0; row < rows; row++) text += screen_row_text(row, encode) + "\n";
    return text;
}

} // namespace sonavel
