#include "data/dump_saver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/dump_writer.h"
#include "core/file_target.h"
#include "core/fz_sample_dump.h"
#include "data/disk_dump.h"
#include "data/disk_save.h"
#include "data/downloaded_dump.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "data/unsaved_edits.h"
#include "platform/temporary_file_cleanup.h"
#include "session/brief_notice.h"
#include "session/confirm_dialog.h"
#include "session/failure_reason.h"
#include "session/file_name_dialog.h"
#include "session/file_names.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "session/upper_case.h"
#include "session/view_state.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace sonavel {

namespace {

struct SavedKind {
    char letter;
    const char* label;
    const char* extension;
};

constexpr SavedKind savedKinds[] = {
    {'P', "Parameter", ".FZP"},
    {'V', "Voice", ".FZV"},
    {'E', "Effect", ".FZE"},
    {'B', "Bank", ".FZB"},
};

const char* const OpenInputError =
    " Problems opening the original input file. \n Press any PC key. ";
const char* const SeekInputError =
    "Unable to position the original input file. \n Press any PC key. ";
const char* const OpenOutputError = " Problems opening the output file. \n Press any PC key. ";
const char* const WriteError = "Unable to write to the output file. \n Press any PC key. ";
const char* const ShortInputError = "Original input file is incomplete. \n Press any PC key. ";
const char* const FolderError = " The output file name names a folder. \n Press any PC key. ";
const char* const NotRegularReason = "Not a regular file";

// The box text of each failure.
const char* failure_text(DumpWriteError error) {
    switch (error) {
    case DumpWriteError::NoInputFile:
    case DumpWriteError::CannotOpenInput:
        return OpenInputError;
    case DumpWriteError::CannotPositionInput:
        return SeekInputError;
    case DumpWriteError::OutputNamesFolder:
        return FolderError;
    case DumpWriteError::OutputNotRegular:
    case DumpWriteError::OutputNotWritable:
    case DumpWriteError::CannotCreateOutput:
        return OpenOutputError;
    case DumpWriteError::BlockCountOutOfRange:
    case DumpWriteError::LengthOutOfRange:
    case DumpWriteError::CannotWriteOutput:
    case DumpWriteError::CannotReplaceOutput:
        return WriteError;
    case DumpWriteError::InputIncomplete:
        return ShortInputError;
    case DumpWriteError::None:
        break;
    }
    return nullptr;
}

// The progress notice's text for each step.
std::string progress_text(DumpWriteStep step, const std::string& outputName) {
    switch (step) {
    case DumpWriteStep::PositioningInput:
        return "Positioning original file " + upper_case(shellState.inputFileName) + "....";
    case DumpWriteStep::WritingParameters:
        return "Writing parameter data to file " + upper_case(outputName) + "....";
    case DumpWriteStep::CopyingSamples:
        return "Copying PCM data to file " + upper_case(outputName) + "....";
    }
    return {};
}

// A dump cut inside its sample blocks is saved whole only when the user lets the missing blocks
// be silence. True to go on.
bool missing_blocks_accepted(int parameterBlocks) {
    const int missing = loaded_samples().missing;
    if (missing == 0 || shellState.downloadRequested ||
        !dump_copies_samples(dumpHeader, parameterBlocks))
        return true;
    char text[120];
    snprintf(text, sizeof text,
             " The input file lacks %d sample block%s. \n Write silence in their place? (y/n) ",
             missing, missing == 1 ? "" : "s");
    return confirm_dialog(62, 4, " Incomplete Input File ", text);
}

// True when the data on the screen came from a dump file, not from a disk image or the sampler.
bool from_dump_file() {
    return !diskDump.active && !shellState.downloadRequested;
}

// Where the sample blocks of the data on the screen are: the blocks read with a dump file, the
// content of a file from a disk image, nowhere for downloaded data.
SampleInput loaded_input(int parameterBlocks) {
    if (from_dump_file()) return {{}, loaded_samples().blocks};
    if (!diskDump.active) return {};
    const std::span<const uint8_t> content = diskDump.content;
    return {{},
            content.subspan(std::min(content.size(), size_t(parameterBlocks) * ImageBlockSize))};
}

} // namespace

bool save_dump_file() {
    const SavedKind* kind = nullptr;
    for (const SavedKind& candidate : savedKinds)
        if (candidate.letter == viewState.kindLetter) kind = &candidate;
    if (!kind) return false;
    std::string title = std::string(" Save ") + kind->label + " Data ";
    std::string typed;
    // The input file is offered under its own name, a file from a disk image as DISK.IMG:NAME, so
    // that Enter saves back into what the data came from; downloaded data has none to offer.
    const std::string preset =
        shellState.downloadRequested ? std::string() : shellState.inputFileName;
    if (!ask_file_name(title.c_str(), " Output Filename? ", &typed, preset)) return false;
    // "sub/" is a folder, not the name "sub/" plus the extension.
    if (ends_in_separator(typed)) {
        error_until_key(ErrorBox, FolderError);
        return false;
    }
    // DISK.IMG:NAME, or DISK.IMG alone, is a file in that image.
    const std::optional<DiskImageName> image = disk_image_name(typed);
    // Downloaded sample blocks make a full dump, which goes by .FZF.
    const std::string outputName =
        image ? typed : add_default_extension(typed, heldDownloadShown ? ".FZF" : kind->extension);
    if (!missing_blocks_accepted(viewState.blocksRead)) return false;
    Window* notice = show_notice(Centred, Centred, 50, 3, "");
    // Downloaded data has no original file, whatever its name may match on the disk.
    // A file from a disk image is written to a file with the header, so that any tool reads it; a
    // headless dump file stays as it was, and so does a dump put on a disk.
    const bool addHeader = diskDump.active && dumpHeadless && !image;
    ParameterImage headed;
    if (addHeader) {
        headed = parameterImage;
        memcpy(headed.bytes + HeaderOffset, &dumpHeader, sizeof dumpHeader);
    }
    // Silence for the blocks the input lacks was asked about above.
    const int parameterBlocks = viewState.blocksRead;
    const DumpToWrite dump{
        addHeader ? headed : parameterImage, parameterBlocks,
        samples_as_read(dumpHeader, parameterBlocks, loaded_input(parameterBlocks)),
        &temporaryFileCleanup};
    const DumpWriteProgress progress = [&](DumpWriteStep step) {
        // Downloaded sample blocks come from memory: there is no original file to position.
        if (heldDownloadShown && step == DumpWriteStep::PositioningInput) return;
        clear_window(notice, 0);
        put_text(progress_text(step, outputName).c_str());
    };
    // A dump put into an image is made in memory first.
    std::vector<uint8_t> bytes;
    DumpWriteResult result;
    if (heldDownloadShown) {
        // Downloaded sample blocks are written as far as they came: a download stopped part-way
        // saves as a dump cut in its sample blocks.
        result = image ? write_sample_dump_bytes(heldDownload, parameterImage, bytes, progress)
                       : write_sample_dump(heldDownload, parameterImage, outputName,
                                           &temporaryFileCleanup, progress);
    } else if (!dump.samples.empty() && from_dump_file() && loaded_samples().incomplete) {
        progress(DumpWriteStep::PositioningInput);
        result = {DumpWriteError::InputIncomplete, loaded_samples().systemError};
    } else {
        result = image ? write_dump_bytes(dump, bytes, progress)
                       : write_dump_file(dump, outputName, progress);
    }
    if (result.error != DumpWriteError::None)
        error_until_key(ErrorCalloutBox,
                        with_reason(failure_text(result.error), result.systemError,
                                    result.error == DumpWriteError::OutputNotRegular
                                        ? NotRegularReason
                                        : nullptr)
                            .c_str());
    close_message_box(notice);
    if (result.error != DumpWriteError::None) return false;
    DiskSave saved{outputName, {}};
    // The name a full or effect dump goes by on the disk when none is typed.
    const std::string nameSource = diskDump.active                ? diskDump.fileName
                                   : shellState.downloadRequested ? std::string()
                                                                  : shellState.inputFileName;
    if (image &&
        !save_into_disk_image(*image, bytes, DumpKind(dumpHeader.kind), nameSource, &saved))
        return false;
    keep_image_as_saved();
    // The name as it is on the disk, which the progress lines above give in upper case.
    const std::string savedAs = "Saved as " + saved.savedAs + ".";
    if (saved.notes.empty()) {
        brief_notice((" " + savedAs + " ").c_str());
    } else {
        saved.notes.push_back(savedAs);
        report_until_key(NoticeBox, saved.notes);
    }
    return true;
}

} // namespace sonavel
