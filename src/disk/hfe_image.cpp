#include "disk/hfe_image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "disk/mfm.h"

namespace {

constexpr int SideHalf = HfeBlockSize / 2;
constexpr int HeaderSize = 26;
constexpr int IdFieldBytes = 6; // cylinder, head, record, size code, CRC
constexpr int DataFieldBytes = DiskSectorSize + 2;

uint16_t word_at(const uint8_t* data, size_t offset) {
    return static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
}

// HFE keeps the first bit of each byte in its least significant place; the decoder reads most
// significant first.
constexpr std::array<uint8_t, 256> reversedBits = [] {
    std::array<uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        int reversed = 0;
        for (int bit = 0; bit < 8; ++bit) reversed |= (byte >> bit & 1) << (7 - bit);
        table[size_t(byte)] = static_cast<uint8_t>(reversed);
    }
    return table;
}();

// The data bits (every second bit, from the second) of eight MFM cells.
constexpr std::array<uint8_t, 256> dataBits = [] {
    std::array<uint8_t, 256> table{};
    for (int cells = 0; cells < 256; ++cells)
        table[size_t(cells)] = static_cast<uint8_t>((cells >> 6 & 1) << 3 | (cells >> 4 & 1) << 2 |
                                                    (cells >> 2 & 1) << 1 | (cells & 1));
    return table;
}();

// One side's cells, most significant bit first, with room to read past the end.
class CellStream {
  public:
    explicit CellStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        cellCount_ = bytes_.size() * 8;
        bytes_.resize(bytes_.size() + 4, 0);
    }
    size_t cells() const { return cellCount_; }
    bool cell(size_t at) const { return bytes_[at >> 3] >> (7 - (at & 7)) & 1; }
    uint16_t word(size_t at) const {
        const size_t byte = at >> 3;
        const uint32_t three =
            uint32_t(bytes_[byte]) << 16 | bytes_[byte + 1] << 8 | bytes_[byte + 2];
        return static_cast<uint16_t>(three >> (8 - (at & 7)));
    }
    uint8_t data_byte(size_t at) const {
        const uint16_t cells = word(at);
        return static_cast<uint8_t>(dataBits[cells >> 8] << 4 | dataBits[cells & 0xFF]);
    }
    // Decodes count bytes from cell at; false when they would run past the end.
    bool data_bytes(size_t at, uint8_t* out, int count) const {
        if (at + size_t(count) * 16 > cellCount_) return false;
        for (int i = 0; i < count; ++i) out[i] = data_byte(at + size_t(i) * 16);
        return true;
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
    void run() {
        uint16_t shift = 0;
        int placed = 0;
        for (size_t at = 0; at < stream.cells() && placed < DiskSectorsPerTrack; ++at) {
            shift = static_cast<uint16_t>(shift << 1 | stream.cell(at));
            if (shift != MfmSyncWord) continue;
            const size_t next = at + 1;
            if (stream.word(next) != MfmSyncWord || stream.word(next + 16) != MfmSyncWord) continue;
            const size_t field = next + 32;
            if (field + 16 > stream.cells()) break;
            const uint8_t mark = stream.data_byte(field);
            const size_t body = field + 16;
            if (mark == IdAddressMark)
                at = read_id(body);
            else if (mark == DataAddressMark)
                at = read_data(body, placed);
            shift = 0;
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
        return body + IdFieldBytes * 16 - 1;
    }

    size_t read_data(size_t body, int& placed) {
        const int sector = pendingSector;
        pendingSector = -1;
        if (sector < 0) return body - 1;
        uint8_t data[DataFieldBytes];
        if (!stream.data_bytes(body, data, DataFieldBytes)) return stream.cells();
        if (field_crc_good(DataAddressMark, data, DataFieldBytes)) {
            memcpy(disk.sectors.data() + size_t(sector) * DiskSectorSize, data, DiskSectorSize);
            if (!good[size_t(sector)]) ++placed;
            good[size_t(sector)] = true;
        }
        return body + DataFieldBytes * 16 - 1;
    }
};

} // namespace

bool is_hfe(const uint8_t* data, size_t size) {
    return size >= HeaderSize && memcmp(data, HfeSignature, 8) == 0;
}

DiskError decode_hfe(const uint8_t* data, size_t size, FzDisk& disk) {
    if (!is_hfe(data, size)) return {DiskError::NotADiskImage};
    const int tracks = data[9], sides = data[10];
    const size_t table = size_t(word_at(data, 18)) * HfeBlockSize;
    if (table + size_t(tracks) * 4 > size) return {DiskError::NotADiskImage};
    disk.sectors.assign(DiskImageBytes, 0);
    disk.unreadable.clear();
    std::vector<bool> good(DiskSectors, false);
    for (int track = 0; track < tracks && track < DiskTracks; ++track) {
        const size_t start = size_t(word_at(data, table + size_t(track) * 4)) * HfeBlockSize;
        const size_t length = word_at(data, table + size_t(track) * 4 + 2);
        if (start >= size) continue;
        const size_t end = std::min(size, start + length);
        for (int side = 0; side < sides && side < DiskSides; ++side) {
            std::vector<uint8_t> cells;
            cells.reserve(length / 2);
            for (size_t block = start; block < end; block += HfeBlockSize)
                for (size_t i = block + size_t(side) * SideHalf;
                     i < std::min(end, block + size_t(side + 1) * SideHalf); ++i)
                    cells.push_back(reversedBits[data[i]]);
            SideDecoder(CellStream(std::move(cells)), disk, good).run();
        }
    }
    for (int sector = 0; sector < DiskSectors; ++sector)
        if (!good[size_t(sector)]) disk.unreadable.push_back(sector);
    return {};
}
