#include "disk/hfe_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "disk/hfe_image.h"
#include "disk/mfm.h"

namespace sonavel {

namespace {

using Layout = FzTrackLayout;

constexpr uint8_t GapByte = 0x4E;
constexpr uint8_t IndexMark = 0xFC;
constexpr uint16_t IndexSyncWord = 0x5224; // C2 with a clock bit missing

// The HFE file: its header, the track table in the next block, then the tracks, each a run of
// blocks that hold 256 bytes of either side in turn.
constexpr int HeaderSize = 26;
constexpr int TrackTableBlock = 1;
constexpr int FirstTrackBlock = 2;
constexpr int TrackFileBytes = 2 * Layout::SideBytes;
constexpr int TrackBlocks = (TrackFileBytes + HfeBlockSize - 1) / HfeBlockSize;
constexpr int SideHalf = HfeBlockSize / 2;
constexpr uint8_t IsoIbmMfm = 0x00;
constexpr uint8_t GenericShugartInterface = 0x07;

static_assert(Layout::IndexBytes + DiskSectorsPerTrack * Layout::SectorBytes <=
                  Layout::SideBytes / 2,
              "the sectors fit into one turn");

// cells with their order reversed: HFE keeps the first cell in the lowest bit.
constexpr uint16_t reversed(uint16_t cells) {
    uint16_t result = 0;
    for (int bit = 0; bit < 16; ++bit) result |= uint16_t((cells >> bit & 1) << (15 - bit));
    return result;
}

// The data cells of a byte as HFE keeps them: its bits from the highest in cells 1, 3, ... 15,
// the clock cells between them 0.
constexpr std::array<uint16_t, 256> dataCells = [] {
    std::array<uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int bit = 7; bit >= 0; --bit)
            table[size_t(byte)] |= uint16_t((byte >> bit & 1) << (2 * (7 - bit) + 1));
    return table;
}();

// The clock cells of data cells (of up to four bytes in a row, or a byte), the cell before the
// first data cell holding the last data bit before them: a clock cell is 1 only between two 0
// data bits.
constexpr uint64_t clock_cells(uint64_t data, uint64_t lastBit) {
    return ~(data >> 1 | data << 1 | lastBit) & 0x5555555555555555;
}

void store_little_endian(uint8_t* at, uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        memcpy(at, &value, sizeof value);
    } else {
        for (size_t i = 0; i < sizeof value; ++i) at[i] = uint8_t(value >> (8 * i));
    }
}

// One side's cells, written a data byte at a time; four bytes at once where there are many. Runs
// keep their place in a register: a store of a byte could change any member.
class SideCells {
  public:
    explicit SideCells(uint8_t* out) : out(out) {}
    void byte(uint8_t value) {
        const uint64_t data = dataCells[value];
        put(uint16_t(data | clock_cells(data, lastBit)), value & 1);
    }
    void bytes(const uint8_t* values, int count) {
        uint8_t* cells = out + at;
        uint64_t last = lastBit;
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const uint64_t data = dataCells[values[i]] | uint64_t(dataCells[values[i + 1]]) << 16 |
                                  uint64_t(dataCells[values[i + 2]]) << 32 |
                                  uint64_t(dataCells[values[i + 3]]) << 48;
            store_little_endian(cells, data | clock_cells(data, last));
            cells += 8;
            last = values[i + 3] & 1;
        }
        at = size_t(cells - out);
        lastBit = last;
        for (; i < count; ++i) byte(values[i]);
    }
    // After the first byte the cells of a run of one value repeat.
    void repeat(uint8_t value, int count) {
        if (count <= 0) return;
        byte(value);
        const uint64_t data = dataCells[value];
        const uint16_t same = uint16_t(data | clock_cells(data, value & 1));
        uint8_t* cells = out + at;
        for (int i = 1; i < count; ++i, cells += 2) {
            cells[0] = uint8_t(same);
            cells[1] = uint8_t(same >> 8);
        }
        at = size_t(cells - out);
    }
    // Three sync words of the byte value, and the mark after them.
    void syncs(uint16_t cells, uint8_t value, uint8_t mark) {
        repeat(0x00, Layout::SyncZeros);
        for (int i = 0; i < 3; ++i) put(cells, value & 1);
        byte(mark);
    }
    void crc(uint16_t value, bool spoil) {
        if (spoil) value = uint16_t(~value);
        byte(uint8_t(value >> 8)); // high byte first
        byte(uint8_t(value));
    }
    // Gap bytes up to the side's end.
    void fill_gap() { repeat(GapByte, int((size_t(Layout::SideBytes) - at) / 2)); }

  private:
    uint8_t* out;
    size_t at = 0;
    uint64_t lastBit = 0;
    void put(uint16_t cells, uint64_t last) {
        out[at] = uint8_t(cells);
        out[at + 1] = uint8_t(cells >> 8);
        at += 2;
        lastBit = last;
    }
};

constexpr uint16_t SyncCells = reversed(MfmSyncWord), IndexSyncCells = reversed(IndexSyncWord);

// The CRC of a field: its three A1 bytes, its mark and its bytes.
uint16_t field_crc(uint8_t mark, const uint8_t* bytes, int count) {
    const uint8_t start[] = {MfmSyncByte, MfmSyncByte, MfmSyncByte, mark};
    return crc_ccitt(crc_ccitt(0xFFFF, start, 4), bytes, count);
}

void encode_side(const uint8_t* sectors, int track, int side, const std::vector<bool>& spoilt,
                 uint8_t* out) {
    SideCells cells(out);
    cells.repeat(GapByte, Layout::Gap4a);
    cells.syncs(IndexSyncCells, 0xC2, IndexMark);
    cells.repeat(GapByte, Layout::Gap1);
    for (int place = 0; place < DiskSectorsPerTrack; ++place) {
        const int id = fz_sector_id_at(place);
        const uint8_t idField[] = {uint8_t(track), uint8_t(side), uint8_t(id), MfmSectorSizeCode};
        cells.syncs(SyncCells, MfmSyncByte, IdAddressMark);
        cells.bytes(idField, 4);
        cells.crc(field_crc(IdAddressMark, idField, 4), false);
        cells.repeat(GapByte, Layout::Gap2);
        const int sector = logical_sector(track, side, id);
        const uint8_t* data = sectors + size_t(sector) * DiskSectorSize;
        cells.syncs(SyncCells, MfmSyncByte, DataAddressMark);
        cells.bytes(data, DiskSectorSize);
        cells.crc(field_crc(DataAddressMark, data, DiskSectorSize), spoilt[size_t(sector)]);
        cells.repeat(GapByte, Layout::Gap3);
    }
    cells.fill_gap();
}

void put_word(uint8_t* at, int value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void write_header(uint8_t* hfe) {
    memset(hfe, 0xFF, HfeBlockSize);
    memcpy(hfe, HfeSignature, 8);
    hfe[8] = 0; // format revision: version 1
    hfe[9] = DiskTracks;
    hfe[10] = DiskSides;
    hfe[11] = IsoIbmMfm;
    put_word(hfe + 12, Layout::BitRateKbps);
    put_word(hfe + 14, Layout::Rpm);
    hfe[16] = GenericShugartInterface;
    hfe[17] = 0;
    put_word(hfe + 18, TrackTableBlock);
    // write allowed, single step, no other encoding for track 0: bytes 20 to 25 stay 0xFF
    static_assert(HeaderSize == 26);
}

} // namespace

int fz_sector_id_at(int place) {
    // Each id goes Interleave places after the last, to the next free place.
    std::array<int, DiskSectorsPerTrack> ids{};
    int at = 0;
    for (int id = 1; id <= DiskSectorsPerTrack; ++id) {
        while (ids[size_t(at)] != 0) at = (at + 1) % DiskSectorsPerTrack;
        ids[size_t(at)] = id;
        at = (at + Layout::Interleave) % DiskSectorsPerTrack;
    }
    return ids[size_t(place)];
}

DiskBytes encode_hfe(const uint8_t* sectors, const std::vector<int>& badCrc) {
    std::vector<bool> spoilt(DiskSectors, false);
    for (int sector : badCrc)
        if (sector >= 0 && sector < DiskSectors) spoilt[size_t(sector)] = true;
    // Every byte is written below: the header and the track table blocks, each track's blocks.
    DiskBytes hfe(size_t(FirstTrackBlock + DiskTracks * TrackBlocks) * HfeBlockSize);
    write_header(hfe.data());
    uint8_t* table = hfe.data() + TrackTableBlock * HfeBlockSize;
    memset(table, 0xFF, HfeBlockSize);
    std::vector<uint8_t> sides(DiskSides * size_t(Layout::SideBytes));
    for (int track = 0; track < DiskTracks; ++track) {
        const int first = FirstTrackBlock + track * TrackBlocks;
        put_word(table + track * 4, first);
        put_word(table + track * 4 + 2, TrackFileBytes);
        for (int s = 0; s < DiskSides; ++s)
            encode_side(sectors, track, s, spoilt, sides.data() + size_t(s) * Layout::SideBytes);
        // The sides in turn, half a block of each; the rest of the last block 0xFF.
        uint8_t* blocks = hfe.data() + size_t(first) * HfeBlockSize;
        for (size_t at = 0; at < size_t(Layout::SideBytes); at += SideHalf) {
            const size_t count = std::min<size_t>(SideHalf, size_t(Layout::SideBytes) - at);
            uint8_t* block = blocks + at / SideHalf * HfeBlockSize;
            for (int s = 0; s < DiskSides; ++s) {
                memcpy(block + s * SideHalf, sides.data() + size_t(s) * Layout::SideBytes + at,
                       count);
                memset(block + s * SideHalf + count, 0xFF, SideHalf - count);
            }
        }
    }
    return hfe;
}

} // namespace sonavel
