// What a load tells about data it took as it found it, as the lines of a notice: the screen shows
// them in a box that waits for a key, a listing run (-L) as one line on standard error, so that no
// key is waited for.
#pragma once

#include <string>
#include <vector>

#include "core/dump_header.h"

namespace sonavel {

// A dump whose file ends inside its sample blocks: how many of them are missing.
std::vector<std::string> missing_blocks_notice(int missing);

// A dump without counters: the counts of header were inferred from its records.
std::vector<std::string> inferred_counts_notice(const DumpFileHeader& header);

// A notice's lines as the one line a listing run writes on standard error.
std::string notice_error_line(const std::vector<std::string>& lines);

} // namespace sonavel
