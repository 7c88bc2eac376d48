// Reading a dump file's parameter blocks into an image, in two steps so that a front end can show
// what is being read: the first block with its header check, then the further parameter blocks.
// A first block without the header is read as a headless dump of the kind the name's extension
// (or the caller) gives; its parameter blocks are then all read in the first step.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/dump_header.h"
#include "core/parameter_image.h"

namespace sonavel {

enum class DumpReadError {
    None,
    CannotOpen,   // no such file, no permission, a folder
    NotRegular,   // a named pipe, a device, a socket: refused without waiting for it
    Empty,        // no bytes at all
    TooShort,     // shorter than one block
    NotADump,     // no magic words at offset 1000
    WrongVersion, // magic words, but another format version
    TooLarge,     // the header announces more parameter blocks than the image holds
    Incomplete,   // the file ends inside its parameter blocks
};

class DumpFileReader {
  public:
    DumpFileReader() = default;
    DumpFileReader(const DumpFileReader&) = delete;
    DumpFileReader& operator=(const DumpFileReader&) = delete;
    ~DumpFileReader();

    // Opens path and reads its first block into the image; checks the header inside it.
    DumpReadError open(const std::string& path, ParameterImage& image);
    // The same for a dump held in memory (a file taken from a disk image), which must outlive the
    // reader; headlessKind is the kind a dump without the header is read as, none to refuse one.
    DumpReadError open_bytes(const uint8_t* data, size_t size, std::optional<DumpKind> headlessKind,
                             ParameterImage& image);
    // True when the first block held no header.
    bool headless() const { return headless_; }
    // True when the first block held no header and no counters that fit either: the header's
    // counts were inferred from the records.
    bool counts_inferred() const { return countsInferred_; }
    // The header of the opened file (valid once open succeeded); for a headless dump the header it
    // would have had.
    const DumpFileHeader& header() const { return header_; }
    // The parameter blocks the header announces, the first one included.
    int parameter_block_count() const { return parameter_blocks(header_); }
    // Reads the parameter blocks after the first one into the image, no more than it holds.
    DumpReadError read_further_blocks(ParameterImage& image);
    // Bytes of the file now in the image: the first block and what the further blocks delivered.
    size_t bytes_read() const { return bytesRead_; }
    // The sample blocks the header counts that the file does not hold in full.
    int missing_sample_blocks() const;
    // Reads the sample blocks that follow the parameter blocks into samples, up to the length the
    // header counts or the file's end; none for a kind that comes without them. Incomplete when a
    // read failed or the file held less than its size said, with samples holding what was read.
    DumpReadError read_sample_blocks(std::vector<uint8_t>& samples);
    // The system's error number of the last failure to open or read; 0 when there was none.
    int system_error() const { return systemError_; }

  private:
    DumpReadError open_stream(std::optional<DumpKind> headlessKind, ParameterImage& image);
    DumpReadError read_headless(DumpKind kind, ParameterImage& image);

    FILE* file_ = nullptr;
    DumpFileHeader header_{};
    bool headless_ = false;
    bool countsInferred_ = false;
    int systemError_ = 0;
    size_t bytesRead_ = 0;
    long long fileSize_ = 0;
};

// What went wrong, to follow the file's name in a message ("cannot be opened", "is empty", ...).
const char* dump_read_error_text(DumpReadError error);

struct DumpReadResult {
    DumpReadError error = DumpReadError::None;
    DumpFileHeader header{};
    int blocksRead = 0;   // parameter blocks now in the image
    int systemError = 0;  // the system's error number of a failure to open or read
    size_t bytesRead = 0; // of a file too short to be a dump, its length
    bool headless = false;
    bool countsInferred = false; // see DumpFileReader::counts_inferred
    int missingSampleBlocks = 0; // see DumpFileReader::missing_sample_blocks
};

// Both steps at once.
DumpReadResult read_dump_file(const std::string& path, ParameterImage& image);

// True when path is a regular file that begins with a dump's first block.
bool holds_dump(const std::string& path);

// How a command words its refusal to write a text that goes with a dump (a listing, a document, a
// map) at a path that is the dump file the text came from, or another dump.
struct CompanionRefusal {
    const char* isTheDump;
    const char* isADump;
};

// Null when such a text may be written at path, else the words of the refusal: it never goes over
// the dump file it came from (dumpPath, under any of its names), nor over any other dump.
const char* companion_refusal(const std::string& path, const std::string& dumpPath,
                              const CompanionRefusal& words);

} // namespace sonavel
