// The names an export starts from, the same on the command line and at the prompt.
#pragma once

#include <string>

#include "core/dump_header.h"

namespace sonavel {

struct ExportNames {
    std::string dumpName; // named in the instruments' first line
    std::string folder;   // the default folder
};

// For a dump file inputName: its name and the folder beside it. For a file of a disk image
// (inputName DISK.IMG:..., diskFileName its name on the disk): the names a dump file of that name
// and kind would have, the folder beside the image.
ExportNames export_names(const std::string& inputName, const std::string& diskFileName,
                         DumpKind kind);
// For data downloaded from the sampler: the name the screen gives it, the folder after that.
ExportNames download_export_names();

} // namespace sonavel
