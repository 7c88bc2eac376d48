// Writing a dump: the parameter blocks of an image, then its sample blocks from a list of sources
// (blocks of an input file, bytes in memory, silence), as a file or into memory. A file keeps its
// old contents until the new one has been written completely and synced; then a rename replaces it
// in one step, so an input file may itself be the output.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/parameter_image.h"
#include "core/replacing_file.h"
#include "core/sample_sources.h"

namespace sonavel {

enum class DumpWriteError {
    None,
    NoInputFile,          // sample blocks of an input file, but the data was read from no file
    CannotOpenInput,      // an input file
    CannotPositionInput,  // an input file that cannot be read at any place (a pipe)
    OutputNamesFolder,    // the output name ends in a separator or names a folder
    OutputNotRegular,     // the output is a named pipe, a device or a socket
    OutputNotWritable,    // read-only, or another user's file whose owner cannot be kept
    CannotCreateOutput,   // the temporary file beside the output, or a link that leads nowhere
    BlockCountOutOfRange, // the parameter blocks to write are not 1 to 25
    CannotWriteOutput,    // a write, the sync or the close of the temporary file
    InputIncomplete,      // an input file ends before the blocks to be copied from it
    CannotReplaceOutput,  // the rename of the temporary file over the output
    LengthOutOfRange,     // more blocks than a header counts (65535), or a source of fewer than 0
};

struct DumpWriteResult {
    DumpWriteError error = DumpWriteError::None;
    int systemError = 0; // the system's error number of the failure; 0 when it had none
};

// The steps of writing, each reported before it begins; the first only when sample sources follow.
enum class DumpWriteStep { PositioningInput, WritingParameters, CopyingSamples };
using DumpWriteProgress = std::function<void(DumpWriteStep)>;

struct DumpToWrite {
    const ParameterImage& image;
    int parameterBlocks;               // image blocks written, from the first
    std::vector<SampleSource> samples; // in the order they follow the parameter blocks
    const TemporaryFileWatch* watch = nullptr;
};

// Writes dump as outputPath; a symbolic link there is followed and the file it points to
// replaced. When sample blocks follow and the first block holds a header, the header's length
// counts the blocks written. On any failure the output is left as it was and no temporary file
// remains.
DumpWriteResult write_dump_file(const DumpToWrite& dump, const std::string& outputPath,
                                const DumpWriteProgress& progress = {});

// The same dump as bytes, in place of what bytes held; they are left as they were on a failure,
// where only the errors of the sources and the counts occur.
DumpWriteResult write_dump_bytes(const DumpToWrite& dump, std::vector<uint8_t>& bytes,
                                 const DumpWriteProgress& progress = {});

// Writes bytes (a text derived from a dump) as outputPath in the same way: a symbolic link
// followed, the old file kept until the new one is complete, but not waited for on the disk. Only
// the output's errors occur.
DumpWriteResult write_whole_file(const std::string& outputPath, std::string_view bytes,
                                 const TemporaryFileWatch* watch = nullptr);

// The same for bytes that hold the user's sounds (a dump made in memory, a disk image): waited for
// on the disk as write_dump_file waits, the file before the rename and its folder after it.
DumpWriteResult write_synced_file(const std::string& outputPath, std::span<const uint8_t> bytes,
                                  const TemporaryFileWatch* watch = nullptr);

// What went wrong, as a message says it after the output's name ("cannot be created", ...).
const char* dump_write_error_text(DumpWriteError error);
// The same with the system's reason when there is one ("cannot be created (Permission denied)").
std::string dump_write_failure_text(const DumpWriteResult& result);

} // namespace sonavel
