// What the disk writer puts where. Each choice is made in one place here, so that an image written
// by the sampler itself can settle any of them with one change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dump_header.h"
#include "disk/fz_disk.h"

namespace sonavel {

// The sectors no file may take: sector 0 (name, work pass, allocation table) and the directory.
constexpr int SystemSectors = 2;

// What a free sector holds: the format value of HxC's FZ layout, and what the peer writer's empty
// disks hold.
constexpr uint8_t FreeSectorFill = 0x5A;

// Sector 0 and the directory of an empty disk named name into the disk's first two sectors: the
// name, blank-padded, at 0x000 with the tag 0x02 at 0x00E and again as the work pass at 0x010; the
// allocation table from 0x080 with the system sectors in use; 0x120 to the end 0xFF (the table's
// room past the disk's 1,280 sectors, all marked in use); an empty directory. The layout readers
// and the public description of the disk format agree on, and the peer writer's empty disks hold.
void write_empty_system_sectors(uint8_t* sectors, const std::string& name);

// A name field on the disk: name blank-padded to 12 bytes.
void write_name_field(uint8_t* field, const std::string& name);

// Sectors a file holds one after the other, first to last.
struct SectorRange {
    int first, last;
};

// What a file head and a dump's first block count: banks, voices, the dump's length in blocks and
// its sample blocks.
struct DumpCounts {
    int banks, voices, lengthBlocks, sampleBlocks;
};
DumpCounts dump_counts(const DumpFileHeader& header);

// A file head: its ranges from offset 0 (start and end sector words), the first starting at the
// head sector itself, then banks, voices and sample blocks at 1018, 1020 and 1022; zeros between.
// The form of the peer writer whose images are reported to load on a real FZ-1, and the one disks
// written by the sampler are reported to hold.
void write_file_head(uint8_t* head, const std::vector<SectorRange>& ranges,
                     const DumpCounts& counts);

// A dump's own counters in its first block as the sampler's saves hold them: voices at 1008, the
// length at 1010, the sample blocks at 1012, so that readers that count from the content agree
// with those that count from the head. In a dump file's header these are the voice count, the
// length and the open count.
void write_content_counters(uint8_t* firstBlock, const DumpCounts& counts);

// A dump in the form the sampler saves it, for tests and trials: the header's magic words,
// version, kind and bank count cleared, its counters written as write_content_counters does.
std::vector<uint8_t> sampler_form(std::vector<uint8_t> dump);

} // namespace sonavel
