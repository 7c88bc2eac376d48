// A full dump as a transfer with the sample blocks carries it: the parameter image with its header,
// the sample blocks beside it (a few MB, never inside the image), and how far from the first block
// it is whole. A download that fails keeps it for the next download of the same data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/dump_header.h"
#include "core/dump_writer.h"
#include "core/parameter_image.h"

namespace sonavel {

struct FzSampleDump {
    ParameterImage image{}; // the sampler's bytes; the header is put at offset 1000 when written
    DumpFileHeader header{};
    int parameterBlocks = 0;
    std::vector<uint8_t> samples; // every announced sample block, zero where none came
    int wholeBlocks = 0;          // blocks from the first on (parameter blocks first) held whole

    int sample_blocks() const { return int(samples.size() / ImageBlockSize); }
    int total_blocks() const { return parameterBlocks + sample_blocks(); }
    bool complete() const { return wholeBlocks == total_blocks(); }
    // Block index of the whole dump: a parameter block of the image or a sample block.
    uint8_t* block(int index);
    const uint8_t* block(int index) const;

    // Empties it for the dump of this kind and these counts with this many sample blocks: the
    // header a file of it carries (length and sample blocks true), no block held.
    void begin(uint8_t kind, uint8_t banks, uint8_t voices, int sampleBlocks);
    // True when it holds some of the blocks, not all, of the dump an OPEN with these fields
    // announces.
    bool holds_part_of(uint8_t kind, uint8_t banks, uint8_t voices, int sampleBlocks) const;
};

// True when a block that arrived again matches the one held; the header's place in the first block
// is the program's, not the sampler's, and is passed over.
bool same_dump_block(int index, const uint8_t* held, const uint8_t* arrived);

// The sample blocks a dump of this header holds after its parameter blocks by its own count
// (length less the parameter blocks).
int counted_sample_blocks(const DumpFileHeader& header);

// Why a dump cannot go to the sampler with its sample blocks.
enum class SampleUploadRefusal {
    None,
    NotFull,        // not a full dump
    WordDisagrees,  // the header's word at offset 12 is not the sample blocks its length counts
    SamplesMissing, // the data ends before the sample blocks its header counts
};
// word: the header word at offset 12 as the dump holds it (the display loop clears the copy);
// heldSampleBlocks: the sample blocks there are.
SampleUploadRefusal sample_upload_refusal(const DumpFileHeader& header, uint16_t word,
                                          int heldSampleBlocks);

// Writes what the dump holds whole as a dump file, with image for its parameter blocks (the dump's
// own or the data edited since): all of it, or cut where it stops (in its sample blocks it loads
// with the notice of the blocks missing; cut in its parameter blocks it does not load but can be
// gone on from). Its header counts the whole dump either way.
DumpWriteResult write_sample_dump(const FzSampleDump& dump, const ParameterImage& image,
                                  const std::string& path,
                                  const TemporaryFileWatch* watch = nullptr,
                                  const DumpWriteProgress& progress = {});
// The same file's bytes, in place of what bytes held (left as they were on a failure).
DumpWriteResult write_sample_dump_bytes(const FzSampleDump& dump, const ParameterImage& image,
                                        std::vector<uint8_t>& bytes,
                                        const DumpWriteProgress& progress = {});

// Blocks of the file at path from block firstBlock on: count of them, or as many whole ones as it
// holds.
std::vector<uint8_t> read_file_blocks(const std::string& path, int firstBlock, int count);

// Reads a full dump file whose header word at offset 12 counts its sample blocks (one a download
// with them wrote, whole or cut) into dump; false, leaving dump empty, for any other file.
bool read_sample_dump(const std::string& path, FzSampleDump& dump);

} // namespace sonavel
