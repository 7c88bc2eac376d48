// Names of what the program writes for a file inside a disk image (DISK.IMG:NAME): they go beside
// the image and are named after the file's name on the disk, since the image's own name stands for
// the whole disk. And the names of listing files.
#pragma once

#include <string>

#include "core/dump_header.h"

namespace sonavel {

// The folder of imagePath, then diskFileName made safe for a file name, then ending.
std::string beside_disk_image(const std::string& imagePath, const std::string& diskFileName,
                              const std::string& ending);

// The name the dump goes by (the export's instruments name it): its name on the disk with the
// extension of its kind when it has none ("BANK.FZB"), in capitals.
std::string disk_dump_name(const std::string& diskFileName, DumpKind kind);

// The listing file for a disk input DISK.IMG:NAME or DISK.IMG:N whose file the image holds:
// NAME.fzl beside the image; empty for any other input.
std::string disk_file_listing_name(const std::string& inputName);

// The listing file -Lname names: name, with .fzl when it has no extension.
std::string named_listing_file(const std::string& name);

// The listing file -L alone names for an input: NAME.fzl beside the image for a disk's file, else
// the input's name with .fzl for its extension.
std::string listing_file_after_input(const std::string& inputName);

} // namespace sonavel
