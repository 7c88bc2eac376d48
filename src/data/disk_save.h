// The save into a file of a disk image: the save dialog's DISK.IMG:NAME (or .HFE), written as
// --put writes it, the image through the replacing file.
#pragma once

#include <string>
#include <vector>

#include "core/dump_header.h"
#include "disk/disk_image.h"

namespace sonavel {

struct DiskSave {
    std::string savedAs;            // "DISK.IMG:NAME", the name as it is on the disk
    std::vector<std::string> notes; // what the disk keeps otherwise than the dump file has it
};

// Puts dump (a dump file's bytes, of kind) into the image name.path as the file name.selector;
// when none is named, under the name --put gives it (nameSource standing for the file name of
// full and effect dumps). A missing image is made, named after its file. A file of that name on
// the disk is replaced only when the user says so. Reports its own refusals and failures, after
// which the image is as it was. True when the image was written, with what was done in saved.
bool save_into_disk_image(const DiskImageName& name, const std::vector<uint8_t>& dump,
                          DumpKind kind, const std::string& nameSource, DiskSave* saved);

} // namespace sonavel
