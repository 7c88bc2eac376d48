#include "core/glyph_text.h"

namespace sonavel {

namespace {
constexpr char16_t glyphs[256] = {
    u' ', u'☺', u'☻',  u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○',  u'◙', u'♂', u'♀', u'♪', u'♫',
    u'☼', u'►', u'◄',  u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑',  u'↓', u'→', u'←', u'∟', u'↔',
    u'▲', u'▼', u' ',  u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',',
    u'-', u'.', u'/',  u'0', u'1', u'2', u'3', u'4', u'5', u'6',  u'7', u'8', u'9', u':', u';',
    u'<', u'=', u'>',  u'?', u'@', u'A', u'B', u'C', u'D', u'E',  u'F', u'G', u'H', u'I', u'J',
    u'K', u'L', u'M',  u'N', u'O', u'P', u'Q', u'R', u'S', u'T',  u'U', u'V', u'W', u'X', u'Y',
    u'Z', u'[', u'\\', u']', u'^', u'_', u'`', u'a', u'b', u'c',  u'd', u'e', u'f', u'g', u'h',
    u'i', u'j', u'k',  u'l', u'm', u'n', u'o', u'p', u'q', u'r',  u's', u't', u'u', u'v', u'w',
    u'x', u'y', u'z',  u'{', u'|', u'}', u'~', u'⌂', u'Ç', u'ü',  u'é', u'â', u'ä', u'à', u'å',
    u'ç', u'ê', u'ë',  u'è', u'ï', u'î', u'ì', u'Ä', u'Å', u'É',  u'æ', u'Æ', u'ô', u'ö', u'ò',
    u'û', u'ù', u'ÿ',  u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',  u'á', u'í', u'ó', u'ú', u'ñ',
    u'Ñ', u'ª', u'º',  u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«',  u'»', u'░', u'▒', u'▓', u'│',
    u'┤', u'╡', u'╢',  u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜',  u'╛', u'┐', u'└', u'┴', u'┬',
    u'├', u'─', u'┼',  u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠',  u'═', u'╬', u'╧', u'╨', u'╤',
    u'╥', u'╙', u'╘',  u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█',  u'▄', u'▌', u'▐', u'▀', u'α',
    u'ß', u'Γ', u'π',  u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω',  u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥',  u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙',  u'·', u'√', u'ⁿ', u'²', u'■',
    u' ',
};
} // namespace

char32_t cp437_to_unicode(uint8_t character) {
    return glyphs[character];
}

void append_utf8(std::string& text, char32_t glyph) {
    if (glyph < 0x80) {
        text += char(glyph);
    } else if (glyph < 0x800) {
        text += char(0xC0 | glyph >> 6);
        text += char(0x80 | (glyph & 0x3F));
    } else if (glyph < 0x10000) {
        text += char(0xE0 | glyph >> 12);
        text += char(0x80 | (glyph >> 6 & 0x3F));
        text += char(0x80 | (glyph & 0x3F));
    } else {
        text += char(0xF0 | glyph >> 18);
        text += char(0x80 | (glyph >> 12 & 0x3F));
        text += char(0x80 | (glyph >> 6 & 0x3F));
        text += char(0x80 | (glyph & 0x3F));
    }
}

std::string glyph_text(std::string_view text) {
    std::string copy;
    for (char c : text) {
        if (c == '\n')
            copy += c;
        else
            append_utf8(copy, cp437_to_unicode(static_cast<uint8_t>(c)));
    }
    return copy;
}

} // namespace sonavel
