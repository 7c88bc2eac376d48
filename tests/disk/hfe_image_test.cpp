// The HFE decoder on cells at every offset within a byte and on tracks cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "disk/disk_fixtures.h"
#include "disk/hfe_image.h"

namespace sonavel {

namespace {

constexpr size_t TrackTable = HfeBlockSize; // where the encoder puts it

size_t table_word(const std::vector<uint8_t>& hfe, size_t at) {
    return size_t(hfe[at] | hfe[at + 1] << 8);
}

// The image with every side's cells moved later by shift cells (1 to 7), ones before them; the
// cells moved past the track's end are gap.
std::vector<uint8_t> cells_later(std::vector<uint8_t> hfe, int shift) {
    for (int track = 0; track < DiskTracks; ++track) {
        const size_t start = table_word(hfe, TrackTable + size_t(track) * 4) * HfeBlockSize;
        const size_t sideBytes = table_word(hfe, TrackTable + size_t(track) * 4 + 2) / 2;
        for (size_t side = 0; side < DiskSides; ++side) {
            uint8_t before = 0xFF;
            for (size_t i = 0; i < sideBytes; ++i) {
                uint8_t& byte = hfe[start + i / 256 * HfeBlockSize + side * 256 + i % 256];
                const uint8_t cells = byte; // HFE keeps the first cell lowest
                byte = static_cast<uint8_t>(cells << shift | before >> (8 - shift));
                before = cells;
            }
        }
    }
    return hfe;
}

std::vector<uint8_t> example_image() {
    return make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst);
}

TEST(HfeImage, CellsAtEveryOffsetInAByteDecodeAlike) {
    const std::vector<uint8_t> raw = example_image();
    const std::vector<uint8_t> hfe = hfe_image(raw);
    for (int shift = 1; shift < 8; ++shift) {
        SCOPED_TRACE(shift);
        const std::vector<uint8_t> moved = cells_later(hfe, shift);
        FzDisk disk;
        ASSERT_EQ(decode_hfe(moved.data(), moved.size(), disk).kind, DiskError::None);
        EXPECT_TRUE(std::equal(disk.sectors.begin(), disk.sectors.end(), raw.begin(), raw.end()));
        EXPECT_EQ(disk.unreadable, std::vector<int>{});
    }
}

// Track 0 cut after a number of bytes of each side: a field that the cut reaches is unreadable,
// one that ends right at the cut is read, and every other sector is as it was.
TEST(HfeImage, AFieldCutByTheTracksEndIsUnreadable) {
    const std::vector<uint8_t> raw = example_image();
    // The last sector of a side (sector id 6, logical sectors 5 and 13 of track 0): its data
    // field's sync words from data byte 8616 of the side (the index gap and mark, 146 bytes, seven
    // sectors of 1,202 and an ID field of 44, then 12 zeros), the field's CRC ending at 9646; two
    // bytes of cells a data byte.
    const size_t syncs = 2 * 8616, end = 2 * 9646;
    const struct {
        const char* name;
        size_t sideBytes;
        std::vector<int> unreadable;
    } cases[] = {
        {"at the end of the field", end, {}},
        {"in the field's CRC", end - 1, {5, 13}},
        {"in the field's mark", syncs + 7, {5, 13}},
        {"after the sync words", syncs + 6, {5, 13}},
        {"in the second sync word", syncs + 3, {5, 13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> hfe = hfe_image(raw);
        const size_t length = 2 * c.sideBytes; // both sides', 256 bytes of each in turn
        hfe[TrackTable + 2] = uint8_t(length);
        hfe[TrackTable + 3] = uint8_t(length >> 8);
        FzDisk disk;
        ASSERT_EQ(decode_hfe(hfe.data(), hfe.size(), disk).kind, DiskError::None);
        EXPECT_EQ(disk.unreadable, c.unreadable);
        std::vector<uint8_t> expected = raw; // what is unreadable stays zero
        for (int sector : c.unreadable)
            memset(expected.data() + sector * DiskSectorSize, 0, DiskSectorSize);
        EXPECT_TRUE(
            std::equal(disk.sectors.begin(), disk.sectors.end(), expected.begin(), expected.end()));
    }
}

} // namespace

} // namespace sonavel
