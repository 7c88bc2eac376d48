// The dump maker's numbers are read whole wherever the program runs: a 32-bit field whose top bit
// is set (a loop end marked skip) is stored as written also where long has 32 bits (Windows).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/dump_maker.h"
#include "core/parameter_image.h"

namespace sonavel {

namespace {

TEST(DumpMakerNumbers, ThirtyTwoBitFieldsTakeEveryValue) {
    const struct {
        const char* description;
        size_t offset; // in the voice record
        uint8_t bytes[4];
    } cases[] = {
        {"voice 1 loopEnd[0]=0x80001800", offsetof(VoiceRecord, loopEnd), {0x00, 0x18, 0x00, 0x80}},
        {"voice 1 loopStart[1]=0xFF000010",
         offsetof(VoiceRecord, loopStart) + 4,
         {0x10, 0x00, 0x00, 0xFF}},
        {"voice 1 waveStart=-2", offsetof(VoiceRecord, waveStart), {0xFE, 0xFF, 0xFF, 0xFF}},
        {"voice 1 waveEnd=4294967295", offsetof(VoiceRecord, waveEnd), {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        std::vector<uint8_t> file;
        ASSERT_EQ(make_dump(std::string("kind voice\n") + c.description, &file), "");
        const uint8_t* field = file.data() + c.offset; // a voice dump's first record
        EXPECT_EQ(std::vector<uint8_t>(field, field + 4),
                  std::vector<uint8_t>(c.bytes, c.bytes + 4));
    }
}

} // namespace

} // namespace sonavel
