// Reading a dump file's parameter blocks into an image, in two steps so that a front end can show
// what is being read: the first block with its header check, then the further parameter blocks.
#pragma once

#include <cstdio>
#include <string>

#include "core/dump_header.h"
#include "core/parameter_image.h"

enum class DumpReadError {
    None,
    CannotOpen,   // no such file, no permission, a folder
    Empty,        // shorter than one block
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
    // The header of the opened file (valid once open succeeded).
    const DumpFileHeader& header() const { return header_; }
    // The parameter blocks the header announces, the first one included.
    int parameter_block_count() const { return parameter_blocks(header_); }
    // Reads the parameter blocks after the first one into the image, no more than it holds, and
    // closes the file.
    DumpReadError read_further_blocks(ParameterImage& image);
    // Bytes of the file now in the image: the first block and what the further blocks delivered.
    size_t bytes_read() const { return bytesRead_; }
    // The system's error number of the last failure to open or read; 0 when there was none.
    int system_error() const { return systemError_; }

  private:
    FILE* file_ = nullptr;
    DumpFileHeader header_{};
    int systemError_ = 0;
    size_t bytesRead_ = 0;
};

// What went wrong, to follow the file's name in a message ("cannot be opened", "is empty", ...).
const char* dump_read_error_text(DumpReadError error);

struct DumpReadResult {
    DumpReadError error = DumpReadError::None;
    DumpFileHeader header{};
    int blocksRead = 0;  // parameter blocks now in the image
    int systemError = 0; // the system's error number of a failure to open or read
};

// Both steps at once.
DumpReadResult read_dump_file(const std::string& path, ParameterImage& image);
