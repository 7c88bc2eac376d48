/*
 * Runs one table of byte strings through decode_utf8 and checks both results of each call, the
 * code point returned and the byte count stored through the pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"

namespace sonavel {

namespace {
TEST(Utf8, DecodesShortestFormsAndRejectsTheRest) {
    struct Case {
        const char* bytes;
        // The accepted rows include the edges of each length, such as 0x80 and 0x7FF for two
        // bytes; E2 96 A0 gives 0x2000 + 0x580 + 0x20 = 0x25A0.
        char32_t glyph;
        // A rejected sequence counts one byte however long it is, so a caller stepping by it loses
        // no valid text: after C3 the q is still there to be read.
        size_t length;
    } cases[] = {
        {"a", U'a', 1},
        {"\x7F", 0x7F, 1},
        {"\xC2\x80", 0x80, 2},
        {"\xC3\xA9", U'é', 2},
        {"\xDF\xBF", 0x7FF, 2},
        {"\xE0\xA0\x80", 0x800, 3},
        {"\xE2\x96\xA0", U'■', 3},
        {"\xED\x9F\xBF", 0xD7FF, 3},
        {"\xEE\x80\x80", 0xE000, 3},
        {"\xEF\xBF\xBF", 0xFFFF, 3},
        {"\xF0\x90\x80\x80", 0x10000, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        // Overlong forms: a value that has a shorter sequence.
        {"\xC0\x80", ReplacementGlyph, 1},
        {"\xC1\xBF", ReplacementGlyph, 1},
        {"\xE0\x80\x80", ReplacementGlyph, 1},
        {"\xE0\x9F\xBF", ReplacementGlyph, 1},
        {"\xF0\x80\x80\x80", ReplacementGlyph, 1},
        {"\xF0\x8F\xBF\xBF", ReplacementGlyph, 1},
        // Surrogates, values past U+10FFFF, bytes that begin no sequence.
        {"\xED\xA0\x80", ReplacementGlyph, 1},
        {"\xED\xBF\xBF", ReplacementGlyph, 1},
        {"\xF4\x90\x80\x80", ReplacementGlyph, 1},
        {"\xF7\xBF\xBF\xBF", ReplacementGlyph, 1},
        {"\xF8\x88\x80\x80\x80", ReplacementGlyph, 1},
        {"\xFF", ReplacementGlyph, 1},
        {"\x80", ReplacementGlyph, 1},
        {"\xE9", ReplacementGlyph, 1},
        // Cut short, by the end or by a byte that continues nothing.
        {"\xE2\x96", ReplacementGlyph, 1},
        {"\xC3q", ReplacementGlyph, 1},
    };
    for (const Case& c : cases) {
        // No row expects 0, so a call that stores no length fails.
        size_t length = 0;
        EXPECT_EQ(decode_utf8(c.bytes, &length), c.glyph) << testing::PrintToString(c.bytes);
        EXPECT_EQ(length, c.length) << testing::PrintToString(c.bytes);
    }
}
} // namespace

} // namespace sonavel
