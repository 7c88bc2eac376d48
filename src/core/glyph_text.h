// The glyphs of code page 437, the PC's character set, in which the program shows every byte of
// its data (names on disks and in dumps among them), and text written as those glyphs in UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sonavel {

// The glyph the PC shows for a character code (0 and 255 show as blanks).
char32_t cp437_to_unicode(uint8_t character);

void append_utf8(std::string& text, char32_t glyph);

// Text for a file or a terminal that other programs read: every byte as the glyph the screen shows
// for it (so no control byte passes raw), line ends kept, as UTF-8. The listing file is written
// so, and every message that names a file or disk by its name on the disk.
std::string glyph_text(std::string_view text);

} // namespace sonavel
