// A file head's three counters checked against the layout of the file's content. The content
// decides the layout; the head is a cross-check, read in both writers' orders (banks then voices,
// or voices then banks), since some writers fill it carelessly.
#pragma once

#include <string>
#include <vector>

#include "core/dump_header.h"
#include "disk/fz_disk.h"

namespace sonavel {

// Empty when file's head counts what header (the content's own, or the one a headless content
// would have had) announces in either order; else the lines of a message naming the file.
std::vector<std::string> head_counters_disagreement(const DiskFile& file,
                                                    const DumpFileHeader& header, NameForm form);

} // namespace sonavel
