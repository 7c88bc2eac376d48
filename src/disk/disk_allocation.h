// The allocation table of a disk (a bit for each sector, set while a file or the system holds it)
// and where a new file goes.
#pragma once

#include <vector>

#include "disk/disk_format.h"
#include "disk/fz_disk.h"

namespace sonavel {

bool sector_in_use(const FzDisk& disk, int sector);
void mark_sector(FzDisk& disk, int sector, bool inUse);

// Where a file of count sectors (its head first) goes: the first run of free sectors that holds
// it whole; else the runs from the disk's start on, so that the gaps left by deleted files fill
// first; else, when those would need more ranges than a file head lists, the longest runs. Empty
// when the free sectors do not suffice or would need more than FileHeadRanges ranges.
std::vector<SectorRange> allocate_sectors(const FzDisk& disk, int count);

} // namespace sonavel
