#include "core/glyph_text.h"

#include <array>
#include <cstring>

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

namespace {

// Each code's glyph as UTF-8, made once: a listing writes every byte through here.
struct Utf8Glyph {
    char bytes[4];
    uint8_t length;
};

std::array<Utf8Glyph, 256> utf8_glyphs() {
    std::array<Utf8Glyph, 256> table{};
    for (int code = 0; code < 256; code++) {
        Utf8Glyph& glyph = table[code];
        if (code == '\n') { // a line end stays one
            glyph = {{'\n'}, 1};
            continue;
        }
        std::string bytes;
        append_utf8(bytes, cp437_to_unicode(uint8_t(code)));
        bytes.copy(glyph.bytes, bytes.size());
        glyph.length = uint8_t(bytes.size());
    }
    return table;
}

} // namespace

std::string glyph_text(std::string_view text) {
    static const std::array<Utf8Glyph, 256> table = utf8_glyphs();
    // No glyph takes more than three bytes; each copies four, the last of them a zero.
    std::string copy(text.size() * 3 + 1, '\0');
    size_t length = 0;
    for (char c : text) {
        const Utf8Glyph& glyph = table[static_cast<uint8_t>(c)];
        std::memcpy(&copy[length], glyph.bytes, sizeof glyph.bytes);
        length += glyph.length;
    }
    copy.resize(length);
    return copy;
}

} // namespace sonavel
