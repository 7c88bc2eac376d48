#include "disk/hfe_encoder.h"

#include <array>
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

// The sixteen cells of a data byte as HFE keeps them, after a last data bit of 0 or 1: every data
// bit after a clock cell that is 1 only between two 0 data bits.
constexpr std::array<std::array<uint16_t, 256>, 2> byteCells = [] {
    std::array<std::array<uint16_t, 256>, 2> table{};
    for (int before = 0; before < 2; ++before)
        for (int byte = 0; byte < 256; ++byte) {
            uint16_t cells = 0;
            int previous = before;
            for (int bit = 7; bit >= 0; --bit) {
                const int data = byte >> bit & 1;
                cells = uint16_t(cells << 2 | (!previous && !data) << 1 | data);
                previous = data;
            }
            table[size_t(before)][size_t(byte)] = reversed(cells);
        }
    return table;
}();

// One side's cells, written a data byte at a time.
class SideCells {
  public:
    explicit SideCells(uint8_t* out) : out(out) {}
    void byte(uint8_t value) { put(byteCells[lastBit][value], value & 1); }
    // The same for count bytes, with the place and the last bit kept in registers.
    void bytes(const uint8_t* values, int count) {
        uint8_t* cells = out + at;
        int last = lastBit;
        for (int i = 0; i < count; ++i) {
            const uint16_t word = byteCells[size_t(last)][values[i]];
            cells[0] = uint8_t(word);
            cells[1] = uint8_t(word >> 8);
            cells += 2;
            last = values[i] & 1;
        }
        at = size_t(cells - out);
        lastBit = last;
    }
    void repeat(uint8_t value, int count) {
        for (int i = 0; i < count; ++i) byte(value);
    }
    // Three sync words of the byte value, and the mark after them.
    void syncs(uint16_t word, uint8_t value, uint8_t mark) {
        repeat(0x00, Layout::SyncZeros);
        for (int i = 0; i < 3; ++i) put(reversed(word), value & 1);
        byte(mark);
    }
    void crc(uint16_t value, bool spoil) {
        if (spoil) value = uint16_t(~value);
        byte(uint8_t(value >> 8)); // high byte first
        byte(uint8_t(value));
    }
    // Gap bytes up to the side's end.
    void fill_gap() {
        while (at + 2 <= size_t(Layout::SideBytes)) byte(GapByte);
    }

  private:
    uint8_t* out;
    size_t at = 0;
    int lastBit = 0;
    void put(uint16_t cells, int last) {
        out[at] = uint8_t(cells);
        out[at + 1] = uint8_t(cells >> 8);
        at += 2;
        lastBit = last;
    }
};

// The CRC of a field: its three A1 bytes, its mark and its bytes.
uint16_t field_crc(uint8_t mark, const uint8_t* bytes, int count) {
    const uint8_t start[] = {MfmSyncByte, MfmSyncByte, MfmSyncByte, mark};
    return crc_ccitt(crc_ccitt(0xFFFF, start, 4), bytes, count);
}

void encode_side(const uint8_t* sectors, int track, int side, const std::vector<bool>& spoilt,
                 uint8_t* out) {
    SideCells cells(out);
    cells.repeat(GapByte, Layout::Gap4a);
    cells.syncs(IndexSyncWord, 0xC2, IndexMark);
    cells.repeat(GapByte, Layout::Gap1);
    for (int place = 0; place < DiskSectorsPerTrack; ++place) {
        const int id = fz_sector_id_at(place);
        const uint8_t idField[] = {uint8_t(track), uint8_t(side), uint8_t(id), MfmSectorSizeCode};
        cells.syncs(MfmSyncWord, MfmSyncByte, IdAddressMark);
        cells.bytes(idField, 4);
        cells.crc(field_crc(IdAddressMark, idField, 4), false);
        cells.repeat(GapByte, Layout::Gap2);
        const int sector = logical_sector(track, side, id);
        const uint8_t* data = sectors + size_t(sector) * DiskSectorSize;
        cells.syncs(MfmSyncWord, MfmSyncByte, DataAddressMark);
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
    DiskBytes hfe(size_t(FirstTrackBlock + DiskTracks * TrackBlocks) * HfeBlockSize, 0xFF);
    write_header(hfe.data());
    std::vector<uint8_t> side(Layout::SideBytes);
    for (int track = 0; track < DiskTracks; ++track) {
        const size_t start = size_t(FirstTrackBlock + track * TrackBlocks) * HfeBlockSize;
        uint8_t* entry = hfe.data() + TrackTableBlock * HfeBlockSize + track * 4;
        put_word(entry, FirstTrackBlock + track * TrackBlocks);
        put_word(entry + 2, TrackFileBytes);
        for (int s = 0; s < DiskSides; ++s) {
            encode_side(sectors, track, s, spoilt, side.data());
            for (size_t at = 0; at < side.size(); at += SideHalf)
                memcpy(hfe.data() + start + at / SideHalf * HfeBlockSize + size_t(s) * SideHalf,
                       side.data() + at, std::min<size_t>(SideHalf, side.size() - at));
        }
    }
    return hfe;
}

} // namespace sonavel
