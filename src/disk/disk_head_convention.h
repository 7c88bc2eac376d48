// File heads in the other convention that disks in circulation hold: their ranges list content
// sectors only, and they count voices before banks. The writer never writes it; the disk maker
// turns a disk into it, so that readers can be tried on both.
#pragma once

#include "disk/fz_disk.h"

namespace sonavel {

// Every file head of disk in that convention: a first range that starts at the head sector starts
// after it instead (and goes when it held the head alone), the first two counters swapped.
void use_content_only_heads(FzDisk& disk);

} // namespace sonavel
