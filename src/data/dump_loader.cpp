#include <cstdio>
#include <string>

#include "core/dump_reader.h"
#include "core/input_file_name.h"
#include "data/dump_file.h"
#include "data/load_notice.h"
#include "data/parameter_image.h"
#include "session/exit_program.h"
#include "session/failure_reason.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "session/upper_case.h"
#include "session/view_state.h"

namespace sonavel {

namespace {

constexpr const char* CannotOpen = " Problems opening the input file. \n Press any PC key. ";
constexpr const char* Empty = " Input file is empty. \n Press any PC key. ";
constexpr const char* NotADump = " Input file is not an Orvalt dump file. \n Press any PC key. ";
constexpr const char* WrongVersion =
    " Orvalt dump file version mismatch. \n File load aborted. \n Press any PC key. ";
constexpr const char* TooLarge =
    " Input file holds more parameter data than Sonavel can hold. \n Press any PC key. ";
constexpr const char* Incomplete = "Input file is incomplete.";
constexpr const char* IncompleteInSession = " Input file is incomplete. \n Press any PC key. ";
constexpr const char* NotRegular = "Not a regular file";

LoadedSamples samples;

// The box text of each failure the first block can show, with the system's reason.
std::string failure_text(DumpReadError error, const DumpFileReader& reader) {
    const int reason = reader.system_error();
    char text[120];
    switch (error) {
    case DumpReadError::CannotOpen:
        return with_reason(CannotOpen, reason);
    case DumpReadError::NotRegular:
        return with_reason(CannotOpen, 0, NotRegular);
    case DumpReadError::Empty:
        return with_reason(Empty, reason);
    case DumpReadError::TooShort:
        snprintf(text, sizeof text,
                 " Input file is too short to be a dump (%zu bytes). \n Press any PC key. ",
                 reader.bytes_read());
        return with_reason(text, reason);
    case DumpReadError::NotADump:
        return NotADump;
    case DumpReadError::WrongVersion:
        return WrongVersion;
    default:
        return TooLarge;
    }
}

std::string unknown_kind_text(int kind) {
    char text[100];
    snprintf(
        text, sizeof text,
        " Input file is a dump of unknown kind %d. \n File load aborted. \n Press any PC key. ",
        kind);
    return text;
}

// Reads the parameter blocks after the first one. A file named at start-up that ends among them
// ends the program; one chosen inside a session is refused like any other bad file.
bool read_further_blocks(DumpFileReader& reader, bool atStartUp) {
    const int blocks = reader.parameter_block_count();
    viewState.blocksRead = static_cast<int16_t>(blocks);
    char text[40];
    snprintf(text, sizeof text, "Reading (%d blocks)....", blocks);
    Window* notice = show_notice(Centred, Centred, FitText, FitText, text);
    if (reader.read_further_blocks(parameterImage) != DumpReadError::None) {
        if (atStartUp) {
            message_and_wait(ErrorCalloutBox, AtCurrentFrame, AtCurrentFrame, FitText, FitText,
                             Incomplete, 0);
            exit_program(1);
        }
        error_until_key(ErrorCalloutBox,
                        with_reason(IncompleteInSession, reader.system_error()).c_str());
        close_message_box(notice);
        return false;
    }
    close_message_box(notice);
    return true;
}

} // namespace

const LoadedSamples& loaded_samples() {
    return samples;
}

void forget_loaded_samples() {
    samples = {};
}

void loaded_without_input_file(int missingSampleBlocks) {
    forget_loaded_samples();
    samples.missing = missingSampleBlocks;
    if (missingSampleBlocks > 0) tell_missing_blocks(missingSampleBlocks);
}

bool load_dump_file(const char* name, bool atStartUp) {
    forget_loaded_samples();
    std::string shown = "Opening input file " + upper_case(name) + "....";
    Window* notice = show_notice(Centred, Centred, FitText, FitText, shown.c_str());
    DumpFileReader reader;
    DumpReadError error = reader.open(resolve_input_name(name), parameterImage);
    dumpHeadless = reader.headless();
    dumpCountsInferred = reader.counts_inferred();
    // No page shows a kind outside the four; an empty listing would pass for a success.
    const bool unknownKind = error == DumpReadError::None && reader.header().kind > EffectDump;
    // A header that failed its checks is still taken over, as the first block was.
    if (error == DumpReadError::NotADump || error == DumpReadError::WrongVersion ||
        error == DumpReadError::TooLarge || error == DumpReadError::None)
        dumpHeader = reader.header();
    if (error != DumpReadError::None || unknownKind) {
        // pointing at the progress notice
        error_until_key(ErrorCalloutBox, (unknownKind ? unknown_kind_text(reader.header().kind)
                                                      : failure_text(error, reader))
                                             .c_str());
        close_message_box(notice);
        return false;
    }
    close_message_box(notice);
    viewState.blocksRead = 1;
    if (reader.parameter_block_count() > 1 && !read_further_blocks(reader, atStartUp)) return false;
    // A failed read is told when a save needs the blocks; the data still shows and edits.
    samples.incomplete = reader.read_sample_blocks(samples.blocks) != DumpReadError::None;
    samples.systemError = samples.incomplete ? reader.system_error() : 0;
    samples.missing = reader.missing_sample_blocks();
    // A dump cut inside its sample blocks still shows and edits; the save asks what to do about
    // them.
    if (samples.missing > 0) tell_missing_blocks(samples.missing);
    if (dumpCountsInferred) tell_inferred_counts(dumpHeader);
    return true;
}

} // namespace sonavel
