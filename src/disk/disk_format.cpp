#include "disk/disk_format.h"

#include <algorithm>
#include <cstring>

#include "core/headless_dump.h"
#include "core/parameter_image.h"

namespace sonavel {

namespace {

constexpr int DiskNameTagOffset = 0x00E;
constexpr uint8_t DiskNameTag = 0x02;
constexpr int WorkPassOffset = 0x010;
constexpr int AllocationSpareOffset = DiskBitmapOffset + DiskSectors / 8; // 0x120

void put_word(uint8_t* at, int value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

void write_name_field(uint8_t* field, const std::string& name) {
    memset(field, ' ', DiskNameLength);
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): a blank-padded field, no terminator
    memcpy(field, name.data(), std::min<size_t>(name.size(), DiskNameLength));
}

void write_empty_system_sectors(uint8_t* sectors, const std::string& name) {
    memset(sectors, 0, size_t(SystemSectors) * DiskSectorSize);
    write_name_field(sectors, name);
    sectors[DiskNameTagOffset] = DiskNameTag;
    write_name_field(sectors + WorkPassOffset, name);
    for (int sector = 0; sector < SystemSectors; ++sector)
        sectors[DiskBitmapOffset + sector / 8] |= uint8_t(1 << (sector % 8));
    memset(sectors + AllocationSpareOffset, 0xFF, DiskSectorSize - AllocationSpareOffset);
}

DumpCounts dump_counts(const DumpFileHeader& header) {
    return {header.bankCount, header.voiceCount, header.lengthBlocks,
            std::max(0, header.lengthBlocks - parameter_blocks(header))};
}

void write_file_head(uint8_t* head, const std::vector<SectorRange>& ranges,
                     const DumpCounts& counts) {
    memset(head, 0, DiskSectorSize);
    for (size_t i = 0; i < ranges.size(); ++i) {
        put_word(head + i * 4, ranges[i].first);
        put_word(head + i * 4 + 2, ranges[i].last);
    }
    put_word(head + FileHeadCountersOffset, counts.banks);
    put_word(head + FileHeadCountersOffset + 2, counts.voices);
    put_word(head + FileHeadCountersOffset + 4, counts.sampleBlocks);
}

void write_content_counters(uint8_t* firstBlock, const DumpCounts& counts) {
    put_word(firstBlock + HeadlessVoicesOffset, counts.voices);
    put_word(firstBlock + HeadlessLengthOffset, counts.lengthBlocks);
    put_word(firstBlock + HeadlessSamplesOffset, counts.sampleBlocks);
}

std::vector<uint8_t> sampler_form(std::vector<uint8_t> dump) {
    if (dump.size() < size_t(ImageBlockSize)) return dump;
    DumpFileHeader header;
    memcpy(&header, dump.data() + HeaderOffset, sizeof header);
    memset(dump.data() + HeaderOffset, 0, HeadlessVoicesOffset - HeaderOffset);
    write_content_counters(dump.data(), dump_counts(header));
    return dump;
}

} // namespace sonavel
