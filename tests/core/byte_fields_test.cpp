// Name fields and words of dumps and disks, read one way for every caller.
#include <gtest/gtest.h>

#include <string>

#include "core/byte_fields.h"

namespace sonavel {

namespace {

TEST(ByteFields, ANameFieldEndsAtItsFirstZeroByteWithoutItsPadding) {
    const struct {
        std::string field; // 12 bytes
        const char* name;
    } cases[] = {
        {"PIANO       ", "PIANO"},
        {"GRAND PIANO1", "GRAND PIANO1"},
        {" STRINGS    ", " STRINGS"}, // leading blanks are the name's own
        {"A B  C      ", "A B  C"},
        {std::string("BASS\0 JUNK  ", 12), "BASS"},
        {std::string("BASS \0JUNK  ", 12), "BASS"},
        {std::string("\0PIANO      ", 12), ""},
        {"            ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.field.size(), 12u);
        EXPECT_EQ(trimmed_name(c.field.data(), c.field.size()), c.name);
    }
}

TEST(ByteFields, WordsAreLittleEndian) {
    const uint8_t bytes[] = {0x34, 0x12, 0xFF, 0x80};
    EXPECT_EQ(word_at(bytes, 0), 0x1234);
    EXPECT_EQ(word_at(bytes, 1), 0xFF12);
    EXPECT_EQ(word_at(bytes, 2), 0x80FF);
}

} // namespace

} // namespace sonavel
