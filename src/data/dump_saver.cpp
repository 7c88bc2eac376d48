#include "data/dump_saver.h"

#include <string>

#include "core/dump_writer.h"
#include "core/input_file_name.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "shell/file_name_dialog.h"
#include "shell/file_names.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/upper_case.h"
#include "shell/view_state.h"
#include "ui/screen.h"
#include "ui/window.h"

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

// The box text of each failure.
const char* failure_text(DumpWriteError error) {
    switch (error) {
    case DumpWriteError::NoInputFile:
    case DumpWriteError::CannotOpenInput:
        return OpenInputError;
    case DumpWriteError::CannotPositionInput:
        return SeekInputError;
    case DumpWriteError::CannotCreateOutput:
        return OpenOutputError;
    case DumpWriteError::BlockCountOutOfRange:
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

} // namespace

int save_dump_file() {
    const SavedKind* kind = nullptr;
    for (const SavedKind& candidate : savedKinds)
        if (candidate.letter == viewState.kindLetter) kind = &candidate;
    if (!kind) return 0;
    std::string title = std::string(" Save ") + kind->label + " Data ";
    std::string typed;
    if (!ask_file_name(title.c_str(), " Output Filename? ", &typed)) return 0;
    const std::string outputName = add_default_extension(typed, kind->extension);
    Window* notice = show_notice(Centred, Centred, 50, 3, "");
    // Downloaded data has no original file, whatever its name may match on the disk.
    const DumpToWrite dump{parameterImage, dumpHeader, viewState.blocksRead,
                           shellState.downloadRequested
                               ? std::string()
                               : resolve_input_name(shellState.inputFileName)};
    const DumpWriteResult result = write_dump_file(dump, outputName, [&](DumpWriteStep step) {
        clear_window(notice, 0);
        put_text(progress_text(step, outputName).c_str());
    });
    if (result.error != DumpWriteError::None)
        error_until_key(ErrorCalloutBox, failure_text(result.error));
    close_message_box(notice);
    return result.error == DumpWriteError::None ? 1 : 0;
}
