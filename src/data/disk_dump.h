// Data loaded from a file inside a disk image: the file's content stays in memory, since the
// sample blocks that saving copies are there, and the save offers it as DISK.IMG:NAME.
#pragma once

#include <string>
#include <vector>

#include "disk/fz_disk.h"

namespace sonavel {

struct DiskDump {
    bool active = false;  // the data in the image came from a disk
    std::string fileName; // as on the disk
    std::string label;    // what is written for it goes by: see disk_file_label
    std::vector<uint8_t> content;
};

extern DiskDump diskDump;

// Loads file of disk into the image and the header copy as load_dump_file does; reports its own
// failures, and tells what head_counters_disagreement found (the load goes on with the content's
// layout). True on success, false after a reported failure.
bool load_disk_dump(const FzDisk& disk, const DiskFile& file, const std::string& shownName);

} // namespace sonavel
