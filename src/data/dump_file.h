// The header of the data in the program's image, and loading a dump file into that image.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dump_header.h"

namespace sonavel {

// The loader's copy of the header of the data in the image.
extern DumpFileHeader dumpHeader;
// True when the data in the image came from a dump without the header; saving keeps that form.
extern bool dumpHeadless;
// True when that dump had no counters either, so that its counts were inferred from its records.
extern bool dumpCountsInferred;

// Loads the named dump file into the image and the header copy. True on success; false after a
// reported failure. A file that ends inside its parameter blocks ends the program with status 1
// when it was named on the command line; chosen inside a session it is a failure like the others.
bool load_dump_file(const char* name, bool atStartUp = true);

// The sample blocks of the dump file that was loaded last, read with its parameters so that a save
// writes the samples that go with them whatever has happened to the file since (its name given to
// another file, or the file rewritten in place). Empty after a failed load; after a load from a
// disk image only the blocks the disk file lacks are counted.
struct LoadedSamples {
    std::vector<uint8_t> blocks; // those after the parameter blocks, as far as they were read
    bool incomplete = false;     // a read failed, or the file held less than its size said
    int systemError = 0;         // the failed read's error number, or 0
    int missing = 0;             // blocks its header counts that the file does not hold
};
const LoadedSamples& loaded_samples();
void forget_loaded_samples();
// For data loaded from a file of a disk image, whose content holds its samples: no blocks kept,
// and the sample blocks it lacks told and counted as for a dump file cut among its sample blocks.
void loaded_without_input_file(int missingSampleBlocks);

} // namespace sonavel
