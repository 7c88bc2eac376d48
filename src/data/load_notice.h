// What a load tells about data it took as it found it: on the screen in a notice box that waits for
// a key, in a listing run (-L) as one line on standard error, so that no key is waited for.
#pragma once

#include <string>
#include <vector>

#include "core/dump_header.h"

namespace sonavel {

// The lines of one notice.
void tell_load_notice(const std::vector<std::string>& lines);

// A dump whose file ends inside its sample blocks: how many of them are missing.
void tell_missing_blocks(int missing);

// A dump without counters: the counts of header were inferred from its records.
void tell_inferred_counts(const DumpFileHeader& header);

} // namespace sonavel
