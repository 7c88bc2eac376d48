// Code page 437, the PC's character set, and its Unicode equivalents; the glyphs of its codes are
// the core's (core/glyph_text.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/glyph_text.h"

namespace sonavel {

// The code that shows this glyph, or -1 when code page 437 has none.
int unicode_to_cp437(char32_t glyph);

// What DOS standard output shows of text, as UTF-8 for a terminal or a file: the glyph of every
// character, line breaks and tabs kept, and nothing for the zero byte, the bell, carriage return
// and backspace.
std::string console_text(std::string_view text);

// Bytes of the UTF-8 sequence that begins with lead; 1 for a byte that begins none.
size_t utf8_sequence_length(uint8_t lead);

constexpr char32_t ReplacementGlyph = 0xFFFD;

// Decodes the UTF-8 sequence at the start of text; stores its length. Malformed input (a byte that
// begins no sequence, a sequence cut short, an overlong form, a surrogate, a value past U+10FFFF)
// gives ReplacementGlyph for its first byte.
char32_t decode_utf8(std::string_view text, size_t* length);

} // namespace sonavel
