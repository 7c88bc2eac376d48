#include <gtest/gtest.h>

#include <string>

#include "core/text_sink.h"

namespace sonavel {

namespace {

// Texts around the size of the formatter's stack buffer: each comes out whole, its arguments read
// once more when it is formatted again into the string.
TEST(TextFormat, TextsOfEveryLengthComeOutWhole) {
    for (size_t length : {0, 1, 254, 255, 256, 257, 1000, 4096}) {
        SCOPED_TRACE(length);
        const std::string middle(length, 'x');
        EXPECT_EQ(format_text("%s", middle.c_str()), middle);
        EXPECT_EQ(format_text("<%s|%d>", middle.c_str(), 42), "<" + middle + "|42>");
    }
}

} // namespace

} // namespace sonavel
