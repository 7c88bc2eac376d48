// The CRC and the HFE decoder against references from outside: published CRC check values, and
// HFE files laid out here from HFE's published format (its own bit-by-bit MFM and CRC, none of the
// project's encoder) around raw images that a peer's disk tools wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "disk/disk_image.h"
#include "disk/hfe_image.h"
#include "disk/mfm.h"

namespace sonavel {

namespace {

// CRC-16/IBM-3740 (CRC-CCITT from 0xFFFF), one bit at a time from its polynomial: the reference
// the table-driven crc_ccitt is held against.
uint16_t bitwise_crc(const std::vector<uint8_t>& bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : bytes) {
        crc ^= uint16_t(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = uint16_t(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::vector<uint8_t> with_marks(uint8_t mark, std::vector<uint8_t> body) {
    body.insert(body.begin(), {0xA1, 0xA1, 0xA1, mark});
    return body;
}

// "123456789" is the catalogue's check value of CRC-16/IBM-3740; the field CRCs are those that
// floppy controllers write (three A1 syncs, the mark, the field), the ID fields of 1024-byte
// sectors and the data fields as Python's binascii.crc_hqx gives them.
const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    uint16_t crc;
} crcCases[] = {
    {"the check value", {'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x29B1},
    {"the three syncs", {0xA1, 0xA1, 0xA1}, 0xCDB4},
    {"ID track 0 side 0 sector 1, 512 bytes", with_marks(0xFE, {0, 0, 1, 2}), 0xCA6F},
    {"ID track 0 side 0 sector 1, 1024 bytes", with_marks(0xFE, {0, 0, 1, 3}), 0xDA4E},
    {"ID track 0 side 1 sector 8", with_marks(0xFE, {0, 1, 8, 3}), 0x57E6},
    {"ID track 40 side 0 sector 5", with_marks(0xFE, {40, 0, 5, 3}), 0xA407},
    {"ID track 79 side 1 sector 8", with_marks(0xFE, {79, 1, 8, 3}), 0xED94},
    {"data of a formatted sector", with_marks(0xFB, std::vector<uint8_t>(1024, 0xE5)), 0x1B30},
    {"data of a zero sector", with_marks(0xFB, std::vector<uint8_t>(1024, 0)), 0x2722},
};

TEST(HfeReference, CrcCcittGivesThePublishedAnswers) {
    for (const auto& c : crcCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bitwise_crc(c.bytes), c.crc) << "the reference itself";
        EXPECT_EQ(crc_ccitt(0xFFFF, c.bytes.data(), int(c.bytes.size())), c.crc);
        // Continued from a part: the same CRC however the bytes are split.
        const int half = int(c.bytes.size()) / 2;
        EXPECT_EQ(crc_ccitt(crc_ccitt(0xFFFF, c.bytes.data(), half), c.bytes.data() + half,
                            int(c.bytes.size()) - half),
                  c.crc);
    }
}

// One side of a track as MFM cells, the first cell in the lowest bit of its byte as HFE keeps
// them: each data bit after its clock bit, the clock 1 only between two 0 data bits.
class MfmTrack {
  public:
    void bytes(uint8_t value, int count) {
        for (int i = 0; i < count; ++i) byte(value);
    }
    void byte(uint8_t value) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool data = value >> bit & 1;
            cell(!data && !lastData);
            cell(data);
            lastData = data;
        }
    }
    // A mark byte whose cells lack one clock, so that no data can look like them: 0x4489 for
    // A1, 0x5224 for C2.
    void mark(uint16_t cells, uint8_t value) {
        for (int bit = 15; bit >= 0; --bit) cell(cells >> bit & 1);
        lastData = value & 1;
    }
    void sync() { mark(0x4489, 0xA1); }
    // A field after its gap: twelve zeros, three syncs, the mark, the bytes and their CRC.
    void field(uint8_t mark, const uint8_t* body, size_t count) {
        bytes(0x00, 12);
        for (int i = 0; i < 3; ++i) sync();
        std::vector<uint8_t> covered = with_marks(mark, {body, body + count});
        byte(mark);
        for (size_t i = 0; i < count; ++i) byte(body[i]);
        const uint16_t crc = bitwise_crc(covered);
        byte(uint8_t(crc >> 8));
        byte(uint8_t(crc));
    }
    const std::vector<uint8_t>& cells() const { return cellBytes; }

  private:
    std::vector<uint8_t> cellBytes;
    size_t cellCount = 0;
    bool lastData = false;

    void cell(bool one) {
        if (cellCount % 8 == 0) cellBytes.push_back(0);
        if (one) cellBytes.back() |= uint8_t(1 << cellCount % 8);
        ++cellCount;
    }
};

// The FZ's format: 8 sectors of 1024 bytes a side, sector ids from 1 in interleave 3.
constexpr uint8_t interleaved[DiskSectorsPerTrack] = {1, 4, 7, 2, 5, 8, 3, 6};

MfmTrack track_side(const std::vector<uint8_t>& raw, int track, int side) {
    MfmTrack t;
    t.bytes(0x4E, 80); // gap 4a
    t.bytes(0x00, 12);
    for (int i = 0; i < 3; ++i) t.mark(0x5224, 0xC2); // the index mark
    t.byte(0xFC);
    t.bytes(0x4E, 50); // gap 1
    for (uint8_t id : interleaved) {
        const uint8_t idField[] = {uint8_t(track), uint8_t(side), id, 3};
        t.field(0xFE, idField, sizeof idField);
        t.bytes(0x4E, 22); // gap 2
        t.field(0xFB, raw.data() + size_t(logical_sector(track, side, id)) * DiskSectorSize,
                DiskSectorSize);
        t.bytes(0x4E, 84); // gap 3
    }
    t.bytes(0x4E, 400); // gap 4b, to the index
    return t;
}

void put16(std::vector<uint8_t>& bytes, size_t at, int value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

// An HFE file (revision 0): the header in block 0, the track table in block 1, then each track
// from a block boundary as 512-byte blocks holding 256 bytes of side 0 and then 256 of side 1.
std::vector<uint8_t> hfe_of(const std::vector<uint8_t>& raw) {
    constexpr size_t Block = 512, Half = 256;
    std::vector<uint8_t> hfe(2 * Block, 0xFF);
    memcpy(hfe.data(), "HXCPICFE", 8);
    hfe[8] = 0;          // format revision
    hfe[9] = DiskTracks; // tracks
    hfe[10] = DiskSides; // sides
    hfe[11] = 0;         // ISO/IBM MFM
    put16(hfe, 12, 500); // kbit/s
    put16(hfe, 14, 360); // rpm
    hfe[16] = 7;         // generic Shugart drive
    hfe[17] = 1;
    put16(hfe, 18, 1); // the track table's block
    hfe[20] = 0xFF;    // write allowed
    hfe[21] = 0xFF;    // single step
    for (int track = 0; track < DiskTracks; ++track) {
        const MfmTrack sides[2] = {track_side(raw, track, 0), track_side(raw, track, 1)};
        const size_t sideBytes = sides[0].cells().size();
        const size_t first = hfe.size();
        hfe.resize(first + (sideBytes + Half - 1) / Half * Block, 0x55);
        for (int side = 0; side < 2; ++side)
            for (size_t i = 0; i < sideBytes; ++i)
                hfe[first + i / Half * Block + size_t(side) * Half + i % Half] =
                    sides[side].cells()[i];
        put16(hfe, Block + size_t(track) * 4, int(first / Block));
        put16(hfe, Block + size_t(track) * 4 + 2, int(2 * sideBytes));
    }
    return hfe;
}

const std::filesystem::path PeerDisks =
    std::filesystem::path(SONAVEL_SOURCE_DIR) / "tests" / "disk" / "fixtures" / "peer-disks";

std::vector<uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HfeReference, AnHfeOfAPeersImageDecodesToItsSectors) {
    for (const char* name : {"demo.img", "empty.img"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> raw = file_bytes(PeerDisks / name);
        ASSERT_EQ(raw.size(), DiskImageBytes);
        const std::vector<uint8_t> hfe = hfe_of(raw);
        ASSERT_TRUE(is_hfe(hfe.data(), hfe.size()));
        FzDisk disk;
        ASSERT_EQ(decode_hfe(hfe.data(), hfe.size(), disk).kind, DiskError::None);
        EXPECT_EQ(disk.unreadable, std::vector<int>{});
        EXPECT_TRUE(std::equal(disk.sectors.begin(), disk.sectors.end(), raw.begin(), raw.end()));
    }
    // The directory as the peer's own tool lists it.
    FzDisk disk;
    ASSERT_EQ(read_disk_image(hfe_of(file_bytes(PeerDisks / "demo.img")), disk).kind,
              DiskError::None);
    EXPECT_EQ(disk.name, "DEMODISK");
    ASSERT_EQ(disk.files.size(), 2u);
    EXPECT_EQ(disk.files[0].name, "FULL-DATA-FZ");
    EXPECT_EQ(disk.files[0].blocks, 122);
    EXPECT_EQ(disk.files[1].name, "CHOIR AAH");
    EXPECT_EQ(disk.files[1].blocks, 16);
}

} // namespace

} // namespace sonavel
