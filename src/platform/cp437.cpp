#include "platform/cp437.h"

namespace sonavel {

int unicode_to_cp437(char32_t glyph) {
    if (glyph == U' ') return ' ';
    for (int code = 1; code < 255; code++)
        if (cp437_to_unicode(uint8_t(code)) == glyph) return code;
    return -1;
}

size_t utf8_sequence_length(uint8_t lead) {
    return lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

char32_t decode_utf8(std::string_view text, size_t* length) {
    // The smallest value each sequence length may carry: anything below has a shorter form.
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    size_t need = utf8_sequence_length(lead);
    *length = 1;
    if (lead < 0x80) return lead;
    if (need == 1 || text.size() < need) return ReplacementGlyph;
    char32_t glyph = lead & (0x7F >> need);
    for (size_t i = 1; i < need; i++) {
        if ((byte(i) & 0xC0) != 0x80) return ReplacementGlyph;
        glyph = glyph << 6 | (byte(i) & 0x3F);
    }
    if (glyph < shortest[need] || glyph > 0x10FFFF || (glyph >= 0xD800 && glyph <= 0xDFFF))
        return ReplacementGlyph;
    *length = need;
    return glyph;
}

std::string console_text(std::string_view text) {
    std::string copy;
    for (size_t i = 0; i < text.size(); i++) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (c == '\n' || c == '\t')
            copy += char(c);
        else if (c != 0 && c != 7 && c != '\r' && c != '\b')
            append_utf8(copy, cp437_to_unicode(c));
    }
    return copy;
}

} // namespace sonavel
