// The example dumps, on disk images made by the disk writer with file heads in either convention,
// raw and HFE, and as headless copies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/fz_disk.h"

namespace sonavel {

// The example files, in the order they go on the disks.
extern const char* const exampleNames[4]; // "DEMO.FZF", ...

std::vector<uint8_t> example_bytes(const std::string& fileName);

// A file to put on a disk.
struct DiskFileToMake {
    std::string name;
    DiskFileType type;
    std::vector<uint8_t> content;
};

// The examples as disk files named DEMO, BANK, ...; in the sampler's form without the header when
// headless.
std::vector<DiskFileToMake> example_disk_files(bool headless);

// The file heads of a disk: as the writer makes them (the first range from the head sector, banks
// counted first), or as the other writers in circulation do (content sectors only, voices first).
enum class HeadConvention { HeadFirst, ContentOnly };

// The raw image of files put one after the other on an empty disk named diskName; the test fails
// when one is refused.
std::vector<uint8_t> make_disk_image(const std::string& diskName,
                                     const std::vector<DiskFileToMake>& files,
                                     HeadConvention convention);

// The HFE image of a raw one; the data CRC of every sector in damaged is spoilt.
std::vector<uint8_t> hfe_image(const std::vector<uint8_t>& raw,
                               const std::vector<int>& damaged = {});

// A headless copy of a dump: the magic words cleared, and with clearCounters the whole 16 bytes at
// offset 1000.
std::vector<uint8_t> headless_copy(std::vector<uint8_t> dump, bool clearCounters);

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A listing without its first four lines (title, blank, input and output file).
std::string listing_pages(const std::string& listing);

// The examples on a raw image with the writer's heads, as they are, and on an HFE with the other
// convention's heads, headless as the sampler writes them.
void write_example_disks(const std::string& rawPath, const std::string& hfePath);

} // namespace sonavel
