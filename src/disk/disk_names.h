// Names that go on a disk, the disk's own and its files': up to 12 characters of the sampler's
// character set, and the names a disk or a dump gets when none is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/dump_header.h"

namespace sonavel {

// name as it goes on the disk: lower-case letters in capitals, trailing blanks dropped.
std::string disk_name_form(std::string name);

// Empty when name (in its disk form) may go on the disk; else why not, after the name in quotes
// ("is longer than 12 characters", "holds '~', which the sampler's names do not use", "is empty").
std::string disk_name_refusal(const std::string& name);

// The name a dump put on a disk goes by when none is given: a bank dump's bank name, a voice dump's
// voice name, and for full and effect dumps (and a blank bank or voice name) the stem of its file
// name; in disk form, cut to 12 characters.
std::string default_disk_file_name(const uint8_t* dump, size_t size, DumpKind kind,
                                   const std::string& path);

// The name a new disk goes by when none is given: the stem of its image file's name, in disk
// form, cut to 12 characters.
std::string default_disk_name(const std::string& imagePath);

} // namespace sonavel
