// What the disk targets do with a disk that reads: every file it lists, read as the dump of its
// type, and every file found again by its name.
#pragma once

#include "disk/fz_disk.h"

namespace sonavel {

void read_every_disk_file(const FzDisk& disk);

} // namespace sonavel
