// The HFE encoder's tracks against the FZ drive's layout as FlashFloppy's host = casio lays out a
// raw image (interleave 3, an index mark, gaps 4a 80, 2 22 and 3 116, 360 rpm, 500 kbit/s), and
// decoded back.
#include <gtest/gtest.h>

#include <algorithm>

#include "disk/disk_fixtures.h"
#include "disk/hfe_encoder.h"
#include "disk/hfe_image.h"

namespace sonavel {

namespace {

int word_at(const DiskBytes& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8;
}

// The data byte whose sixteen cells start at data byte place of track's side (two bytes of cells
// each, the first cell lowest; the data bits are the odd cells).
int data_byte(const DiskBytes& hfe, int track, int side, int place) {
    const size_t start = size_t(word_at(hfe, 512 + size_t(track) * 4)) * 512;
    int value = 0;
    for (int half = 0; half < 2; ++half) {
        const size_t i = size_t(place) * 2 + size_t(half);
        const uint8_t cells = hfe[start + i / 256 * 512 + size_t(side) * 256 + i % 256];
        for (int bit = 0; bit < 4; ++bit) value = value << 1 | (cells >> (2 * bit + 1) & 1);
    }
    return value;
}

TEST(HfeEncoder, TracksHaveTheFzDrivesLayout) {
    const std::vector<uint8_t> raw =
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst);
    const DiskBytes hfe = encode_hfe(raw.data());
    // The header: version 1, 80 tracks, 2 sides, IBM MFM, 500 kbit/s, 360 rpm, the track table in
    // block 1.
    EXPECT_TRUE(std::equal(hfe.begin(), hfe.begin() + 8, "HXCPICFE"));
    EXPECT_EQ(hfe[8], 0);
    EXPECT_EQ(hfe[9], 80);
    EXPECT_EQ(hfe[10], 2);
    EXPECT_EQ(hfe[11], 0);
    EXPECT_EQ(word_at(hfe, 12), 500);
    EXPECT_EQ(word_at(hfe, 14), 360);
    EXPECT_EQ(word_at(hfe, 18), 1);
    // A turn of 166,688 cells (500,000 bits at 360 rpm, rounded up to 32 cells), both sides.
    EXPECT_EQ(word_at(hfe, 512 + 2), 2 * 166688 / 8);
    for (int track : {0, 41, 79})
        for (int side : {0, 1}) {
            SCOPED_TRACE(std::to_string(track) + "." + std::to_string(side));
            // The index mark after 80 gap bytes and 12 zeros, its three C2 syncs, then FC.
            EXPECT_EQ(data_byte(hfe, track, side, 79), 0x4E);
            EXPECT_EQ(data_byte(hfe, track, side, 95), 0xFC);
            // ID fields 1,202 bytes apart from byte 146: 12 zeros, three A1, FE, C H R N.
            const int ids[] = {1, 4, 7, 2, 5, 8, 3, 6};
            for (int place = 0; place < 8; ++place) {
                const int field = 146 + place * 1202;
                EXPECT_EQ(data_byte(hfe, track, side, field + 15), 0xFE);
                EXPECT_EQ(data_byte(hfe, track, side, field + 16), track);
                EXPECT_EQ(data_byte(hfe, track, side, field + 17), side);
                EXPECT_EQ(data_byte(hfe, track, side, field + 18), ids[place]);
                EXPECT_EQ(data_byte(hfe, track, side, field + 19), 3);
                // The data field after gap 2 (22 bytes), its first byte the sector's.
                EXPECT_EQ(data_byte(hfe, track, side, field + 44 + 15), 0xFB);
                const size_t sector = size_t(16 * track + 8 * side + ids[place] - 1);
                EXPECT_EQ(data_byte(hfe, track, side, field + 44 + 16), raw[sector * 1024]);
            }
        }
    FzDisk disk;
    ASSERT_EQ(decode_hfe(hfe.data(), hfe.size(), disk).kind, DiskError::None);
    EXPECT_TRUE(std::equal(disk.sectors.begin(), disk.sectors.end(), raw.begin(), raw.end()));
    EXPECT_TRUE(disk.unreadable.empty());
}

TEST(HfeEncoder, ASpoiltCrcMakesItsSectorUnreadable) {
    const std::vector<uint8_t> raw =
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst);
    FzDisk disk;
    const DiskBytes hfe = encode_hfe(raw.data(), {0, 700, 1279});
    ASSERT_EQ(decode_hfe(hfe.data(), hfe.size(), disk).kind, DiskError::None);
    EXPECT_EQ(disk.unreadable, (std::vector<int>{0, 700, 1279}));
}

} // namespace

} // namespace sonavel
