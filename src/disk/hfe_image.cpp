#include "disk/hfe_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "core/byte_fields.h"
#include "disk/mfm.h"

namespace sonavel {

namespace {

constexpr int SideHalf = HfeBlockSize / 2;
constexpr int HeaderSize = 26;
constexpr int IdFieldBytes = 6; // cylinder, head, record, size code, CRC
constexpr int DataFieldBytes = DiskSectorSize + 2;

// The sync word and three of them in a row as HFE keeps cells: the first in the lowest bit.
constexpr uint16_t SyncCells = 0x9122; // MfmSyncWord with its bits reversed
constexpr uint64_t SyncsCells = uint64_t(SyncCells) << 32 | uint32_t(SyncCells) << 16 | SyncCells;
constexpr int SyncsLength = 48;
constexpr uint64_t SyncsMask = (uint64_t(1) << SyncsLength) - 1;
static_assert(SyncCells >> 15 == 1, "the last cell of a sync is 1, so no sync runs past the end");

// The bytes that may follow the byte where three sync words begin, at whichever of its cells.
constexpr std::array<bool, 256> syncsByte = [] {
    std::array<bool, 256> table{};
    for (int shift = 0; shift < 8; ++shift) table[SyncsCells >> (8 - shift) & 0xFF] = true;
    return table;
}();

// The data bits (the odd cells) of eight cells, the first cell lowest, as a nibble read most
// significant first.
constexpr std::array<uint8_t, 256> dataBits = [] {
    std::array<uint8_t, 256> table{};
    for (int cells = 0; cells < 256; ++cells)
        for (int bit = 0; bit < 4; ++bit)
            table[size_t(cells)] |= static_cast<uint8_t>((cells >> (2 * bit + 1) & 1) << (3 - bit));
    return table;
}();

// The data byte of sixteen cells, so that a byte takes one look-up; made on first use, as it is
// too large for compile time.
const std::array<uint8_t, 65536>& data_bytes_table() {
    static const std::array<uint8_t, 65536> table = [] {
        std::array<uint8_t, 65536> bytes{};
        for (size_t cells = 0; cells < bytes.size(); ++cells)
            bytes[cells] = static_cast<uint8_t>(dataBits[cells & 0xFF] << 4 | dataBits[cells >> 8]);
        return bytes;
    }();
    return table;
}

// One side's cells as HFE keeps them: cell n in bit n % 8 of byte n / 8. A buffer kept for every
// side of the image, with zeros after the last cell so that 64 cells can be read from any cell.
class CellStream {
  public:
    // The side's half of a track of length bytes from start: 256 bytes of each block in turn,
    // the last block holding as much of either side as is left, each from its half's start; no
    // more than the file of size bytes holds.
    void gather(const uint8_t* data, size_t size, size_t start, size_t length, int side) {
        bytes_.clear();
        const size_t sideBytes = length / 2;
        for (size_t done = 0; done < sideBytes; done += SideHalf) {
            const size_t from = start + done * 2 + size_t(side) * SideHalf;
            if (from >= size) break;
            const size_t count = std::min({size_t(SideHalf), sideBytes - done, size - from});
            bytes_.insert(bytes_.end(), data + from, data + from + count);
        }
        cellCount_ = bytes_.size() * 8;
        bytes_.resize(bytes_.size() + sizeof(uint64_t), 0);
    }
    size_t cells() const { return cellCount_; }
    // The cells from cell at (before the end) on, the first in the lowest bit; at least 57 of them,
    // zeros past the end.
    uint64_t cells_from(size_t at) const {
        uint64_t cells;
        memcpy(&cells, bytes_.data() + (at >> 3), sizeof cells);
        if constexpr (std::endian::native == std::endian::big) cells = __builtin_bswap64(cells);
        return cells >> (at & 7);
    }
    uint8_t data_byte(size_t at) const { return data_bytes_table()[cells_from(at) & 0xFFFF]; }
    // Decodes count bytes from cell at, three from each read; false when they would run past the
    // end.
    bool data_bytes(size_t at, uint8_t* out, int count) const {
        if (at + size_t(count) * 16 > cellCount_) return false;
        const std::array<uint8_t, 65536>& table = data_bytes_table();
        int i = 0;
        for (; i + 3 <= count; i += 3) {
            const uint64_t cells = cells_from(at + size_t(i) * 16);
            out[i] = table[cells & 0xFFFF];
            out[i + 1] = table[cells >> 16 & 0xFFFF];
            out[i + 2] = table[cells >> 32 & 0xFFFF];
        }
        for (; i < count; ++i) out[i] = data_byte(at + size_t(i) * 16);
        return true;
    }
    // The first cell from cell from where three sync words begin, or the end. Syncs that begin in
    // a byte cover all of the next one, so that most bytes are passed over at one look.
    size_t find_syncs(size_t from) const {
        for (size_t byte = from >> 3; byte * 8 + SyncsLength <= cellCount_; ++byte) {
            if (!syncsByte[bytes_[byte + 1]]) continue;
            const uint64_t cells = cells_from(byte * 8);
            for (size_t shift = 0; shift < 8; ++shift)
                if ((cells >> shift & SyncsMask) == SyncsCells && byte * 8 + shift >= from)
                    return byte * 8 + shift;
        }
        return cellCount_;
    }

  private:
    std::vector<uint8_t> bytes_;
    size_t cellCount_ = 0;
};

// The CRC of a field read after its three sync bytes: its mark and bytes, the CRC itself last.
bool field_crc_good(uint8_t mark, const uint8_t* bytes, int count) {
    const uint8_t start[] = {MfmSyncByte, MfmSyncByte, MfmSyncByte, mark};
    uint16_t crc = crc_ccitt(0xFFFF, start, 4);
    return crc_ccitt(crc, bytes, count) == 0; // the CRC is stored high byte first
}

class SideDecoder {
  public:
    SideDecoder(const CellStream& stream, FzDisk& disk, std::vector<bool>& good)
        : stream(stream), disk(disk), good(good) {}

    // Finds the address marks one after the other; stops once the side's eight sectors are in.
    // Each search starts at the cell after the last field and takes the cell before it as 0, so
    // that a sync may begin there when its first cell (a 0) is that 0.
    void run() {
        int placed = 0;
        for (size_t from = 0; from < stream.cells() && placed < DiskSectorsPerTrack;) {
            const bool syncsBefore =
                (stream.cells_from(from) & (SyncsMask >> 1)) == SyncsCells >> 1;
            const size_t field =
                syncsBefore ? from + SyncsLength - 1 : stream.find_syncs(from) + SyncsLength;
            if (field + 16 > stream.cells()) break;
            const uint8_t mark = stream.data_byte(field);
            const size_t body = field + 16;
            if (mark == IdAddressMark)
                from = read_id(body);
            else if (mark == DataAddressMark)
                from = read_data(body, placed);
            else
                from = field - 32; // the second sync word
        }
    }

  private:
    const CellStream& stream;
    FzDisk& disk;
    std::vector<bool>& good;
    int pendingSector = -1; // the sector the last good ID field named

    size_t read_id(size_t body) {
        uint8_t id[IdFieldBytes];
        pendingSector = -1;
        if (!stream.data_bytes(body, id, IdFieldBytes)) return stream.cells();
        if (field_crc_good(IdAddressMark, id, IdFieldBytes) && id[3] == MfmSectorSizeCode &&
            id[0] < DiskTracks && id[1] < DiskSides && id[2] >= 1 && id[2] <= DiskSectorsPerTrack)
            pendingSector = logical_sector(id[0], id[1], id[2]);
        return body + IdFieldBytes * 16;
    }

    size_t read_data(size_t body, int& placed) {
        const int sector = pendingSector;
        pendingSector = -1;
        if (sector < 0) return body;
        uint8_t data[DataFieldBytes];
        if (!stream.data_bytes(body, data, DataFieldBytes)) return stream.cells();
        if (field_crc_good(DataAddressMark, data, DataFieldBytes)) {
            memcpy(disk.sectors.data() + size_t(sector) * DiskSectorSize, data, DiskSectorSize);
            if (!good[size_t(sector)]) ++placed;
            good[size_t(sector)] = true;
        }
        return body + DataFieldBytes * 16;
    }
};

} // namespace

bool is_hfe(const uint8_t* data, size_t size) {
    return size >= 8 && memcmp(data, HfeSignature, 8) == 0;
}

DiskError decode_hfe(const uint8_t* data, size_t size, FzDisk& disk) {
    DiskError notAnImage{DiskError::NotADiskImage};
    notAnImage.imageBytes = size;
    if (!is_hfe(data, size)) return notAnImage;
    notAnImage.kind = DiskError::HfeCut;
    if (size < HeaderSize) return notAnImage;
    const int tracks = data[9], sides = data[10];
    const size_t table = size_t(word_at(data, 18)) * HfeBlockSize;
    if (table + size_t(tracks) * 4 > size) return notAnImage;
    disk.sectors.assign(DiskImageBytes, 0);
    disk.unreadable.clear();
    std::vector<bool> good(DiskSectors, false);
    CellStream stream;
    for (int track = 0; track < tracks && track < DiskTracks; ++track) {
        const size_t start = size_t(word_at(data, table + size_t(track) * 4)) * HfeBlockSize;
        const size_t length = word_at(data, table + size_t(track) * 4 + 2);
        if (start >= size) continue;
        for (int side = 0; side < sides && side < DiskSides; ++side) {
            stream.gather(data, size, start, length, side);
            SideDecoder(stream, disk, good).run();
        }
    }
    for (int sector = 0; sector < DiskSectors; ++sector)
        if (!good[size_t(sector)]) disk.unreadable.push_back(sector);
    return {};
}

} // namespace sonavel
