#include "platform/screen_text.h"

#include "platform/cp437.h"
#include "platform/pc.h"
#include "platform/pc_state.h"

std::string screen_row_text(int row) {
    std::string text;
    size_t kept = 0;
    for (int x = 0; x < ScreenColumns; x++) {
        char32_t glyph = cp437_to_unicode(pc.video[row * 160 + x * 2]);
        append_utf8(text, glyph);
        if (glyph != U' ') kept = text.size();
    }
    text.resize(kept);
    return text;
}

std::string screen_text(int rows) {
    std::string text;
    for (int row = 0; row < rows; row++) text += screen_row_text(row) + "\n";
    return text;
}
