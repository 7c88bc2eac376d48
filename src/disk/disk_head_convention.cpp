#include "disk/disk_head_convention.h"

#include <cstring>

namespace sonavel {

namespace {

int word_at(const uint8_t* at) {
    return at[0] | at[1] << 8;
}

void put_word(uint8_t* at, int value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

} // namespace

void use_content_only_heads(FzDisk& disk) {
    for (const DiskFile& file : disk.files) {
        if (file.damage.kind != DiskError::None) continue;
        uint8_t* head = disk.sectors.data() + size_t(file.headSector) * DiskSectorSize;
        if (word_at(head) == file.headSector) {
            if (word_at(head + 2) == file.headSector) { // the head alone
                memmove(head, head + 4, (FileHeadRanges - 1) * 4);
                memset(head + (FileHeadRanges - 1) * 4, 0, 4);
            } else {
                put_word(head, file.headSector + 1);
            }
        }
        uint8_t* counters = head + FileHeadCountersOffset;
        const int first = word_at(counters);
        put_word(counters, word_at(counters + 2));
        put_word(counters + 2, first);
    }
    read_directory(disk);
}

} // namespace sonavel
