#include "platform/terminal_charset.h"

#include "core/cp437.h"

namespace sonavel {

namespace {
// ASCII stand-ins for the glyphs of codes 0x00-0x1F and 0x80-0xFF: the letter without its accent,
// the arrow's direction, '+', '-' and '|' for frames, '#' for blocks and shades.
constexpr char lowStandIns[] = " oo\?+\?\?o\?o\?\?\?\?\?*><|!\?\?-|^v><+-^v";
constexpr char highStandIns[] = "CueaaaaceeeiiiAA"
                                "EaAooouuyOUcLYPf"
                                "aiounNao\?--\?\?!<>"
                                "###|++++++|+++++"
                                "++++-++++++++-++"
                                "+++++++++++#####"
                                "asGpSsutFOOd8fen"
                                "=+><||/~'..vn2# ";
static_assert(sizeof lowStandIns == 0x20 + 1 && sizeof highStandIns == 0x80 + 1);

// Line-drawing letters for the shades, frames and blocks, codes 0xB0-0xDF: every frame piece,
// single, double or mixed, becomes the single-line piece with the same arms.
constexpr char blockLetters[] = "haaxuuukkuxkjjjk"
                                "mvwtqnttmlvwtqnv"
                                "vwwmmllnnjl00000";
static_assert(sizeof blockLetters == 0x30 + 1);
constexpr uint8_t FirstBlockCode = 0xB0;

// The other glyphs the line-drawing set has: arrows, diamond, bullets, pound, pi, plus-minus,
// less- and greater-or-equal, degree, square.
constexpr struct {
    uint8_t code;
    char letter;
} symbolLetters[] = {{0x04, '`'}, {0x07, '~'}, {0x10, '+'}, {0x11, ','}, {0x18, '-'},
                     {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0x1E, '-'}, {0x1F, '.'},
                     {0x9C, '}'}, {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'},
                     {0xF8, 'f'}, {0xF9, '~'}, {0xFA, '~'}, {0xFE, '0'}};

char stand_in(uint8_t code) {
    if (code < 0x20) return lowStandIns[code];
    if (code < 0x7F) return char(code);
    if (code == 0x7F) return '?';
    return highStandIns[code - 0x80];
}

char line_drawing_letter(uint8_t code) {
    if (code >= FirstBlockCode && code < FirstBlockCode + sizeof blockLetters - 1)
        return blockLetters[code - FirstBlockCode];
    for (const auto& symbol : symbolLetters)
        if (symbol.code == code) return symbol.letter;
    return 0;
}
} // namespace

LocaleGlyph locale_glyph(uint8_t code, bool (*localeHas)(char32_t glyph)) {
    char32_t glyph = cp437_to_unicode(code);
    if (localeHas(glyph)) return {glyph, 0};
    return {char32_t(stand_in(code)), line_drawing_letter(code)};
}

} // namespace sonavel
