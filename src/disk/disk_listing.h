// The directory of a disk as text: its name, every file with its type and size, the free sectors;
// a file that cannot be read is marked with its damage.
#pragma once

#include <string>

#include "disk/fz_disk.h"

namespace sonavel {

// One menu line for a file: name, type and blocks in columns, "damaged" after a file that cannot
// be read.
std::string disk_file_line(const DiskFile& file);

// The whole directory, lines ending in "\n".
std::string disk_directory_text(const FzDisk& disk);

} // namespace sonavel
