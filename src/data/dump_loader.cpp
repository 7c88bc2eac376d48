#include <cstdio>
#include <string>

#include "core/dump_reader.h"
#include "core/input_file_name.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "shell/exit_program.h"
#include "shell/message_box.h"
#include "shell/upper_case.h"
#include "shell/view_state.h"

namespace {

constexpr const char* CannotOpen = " Problems opening the input file. \n Press any PC key. ";
constexpr const char* Empty = " Input file is empty. \n Press any PC key. ";
constexpr const char* NotADump = " Input file is not an Orvalt dump file. \n Press any PC key. ";
constexpr const char* WrongVersion =
    " Orvalt dump file version mismatch. \n File load aborted. \n Press any PC key. ";
constexpr const char* TooLarge =
    " Input file holds more parameter data than Sonavel can hold. \n Press any PC key. ";
constexpr const char* Incomplete = "Input file is incomplete.";

// The box text of each failure the first block can show.
const char* failure_text(DumpReadError error) {
    switch (error) {
    case DumpReadError::CannotOpen:
        return CannotOpen;
    case DumpReadError::Empty:
        return Empty;
    case DumpReadError::NotADump:
        return NotADump;
    case DumpReadError::WrongVersion:
        return WrongVersion;
    default:
        return TooLarge;
    }
}

// Reads the parameter blocks after the first one. A file that ends among them cannot be loaded in
// part, so the program ends.
void read_further_blocks(DumpFileReader& reader) {
    const int blocks = reader.parameter_block_count();
    viewState.blocksRead = static_cast<int16_t>(blocks);
    char text[40];
    snprintf(text, sizeof text, "Reading (%d blocks)....", blocks);
    Window* notice = show_notice(Centred, Centred, FitText, FitText, text);
    if (reader.read_further_blocks(parameterImage) != DumpReadError::None) {
        message_and_wait(ErrorCalloutBox, AtCurrentFrame, AtCurrentFrame, FitText, FitText,
                         Incomplete, 0);
        exit_program(1);
    }
    close_message_box(notice);
}

} // namespace

int load_dump_file(const char* name) {
    std::string shown = "Opening input file " + upper_case(name) + "....";
    Window* notice = show_notice(Centred, Centred, FitText, FitText, shown.c_str());
    DumpFileReader reader;
    DumpReadError error = reader.open(resolve_input_name(name), parameterImage);
    // A header that failed its checks is still taken over, as the first block was.
    if (error != DumpReadError::CannotOpen && error != DumpReadError::Empty)
        dumpHeader = reader.header();
    if (error != DumpReadError::None) {
        error_until_key(ErrorCalloutBox, failure_text(error)); // pointing at the progress notice
        close_message_box(notice);
        return 0;
    }
    close_message_box(notice);
    viewState.blocksRead = 1;
    if (reader.parameter_block_count() > 1) read_further_blocks(reader);
    return 1;
}
