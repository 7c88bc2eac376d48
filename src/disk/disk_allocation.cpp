#include "disk/disk_allocation.h"

#include <algorithm>

namespace sonavel {

namespace {

uint8_t& table_byte(FzDisk& disk, int sector) {
    return disk.sectors[DiskBitmapOffset + sector / 8];
}

// The runs of free sectors in disk order.
std::vector<SectorRange> free_runs(const FzDisk& disk) {
    std::vector<SectorRange> runs;
    for (int sector = SystemSectors; sector < DiskSectors; ++sector) {
        if (sector_in_use(disk, sector)) continue;
        if (!runs.empty() && runs.back().last == sector - 1)
            runs.back().last = sector;
        else
            runs.push_back({sector, sector});
    }
    return runs;
}

int length(const SectorRange& run) {
    return run.last - run.first + 1;
}

// The ranges that take count sectors from runs in their order; empty when there are too few.
std::vector<SectorRange> take(const std::vector<SectorRange>& runs, int count) {
    std::vector<SectorRange> ranges;
    for (const SectorRange& run : runs) {
        if (count == 0) break;
        const int taken = std::min(count, length(run));
        ranges.push_back({run.first, run.first + taken - 1});
        count -= taken;
    }
    return count == 0 ? ranges : std::vector<SectorRange>{};
}

} // namespace

bool sector_in_use(const FzDisk& disk, int sector) {
    return disk.sectors[DiskBitmapOffset + sector / 8] >> (sector % 8) & 1;
}

void mark_sector(FzDisk& disk, int sector, bool inUse) {
    const uint8_t bit = uint8_t(1 << (sector % 8));
    table_byte(disk, sector) =
        inUse ? table_byte(disk, sector) | bit : table_byte(disk, sector) & ~bit;
}

std::vector<SectorRange> allocate_sectors(const FzDisk& disk, int count) {
    std::vector<SectorRange> runs = free_runs(disk);
    for (const SectorRange& run : runs)
        if (length(run) >= count) return {{run.first, run.first + count - 1}};
    std::vector<SectorRange> ranges = take(runs, count);
    if (ranges.size() <= size_t(FileHeadRanges)) return ranges;
    std::stable_sort(runs.begin(), runs.end(), [](const SectorRange& a, const SectorRange& b) {
        return length(a) > length(b);
    });
    ranges = take(runs, count);
    std::sort(ranges.begin(), ranges.end(),
              [](const SectorRange& a, const SectorRange& b) { return a.first < b.first; });
    return ranges.size() <= size_t(FileHeadRanges) ? ranges : std::vector<SectorRange>{};
}

} // namespace sonavel
