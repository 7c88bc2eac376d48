#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/dump_file.h"
#include "data/input_file_name.h"
#include "data/parameter_image.h"
#include "shell/exit_program.h"
#include "shell/message_box.h"
#include "shell/upper_case.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* CannotOpen = " Problems opening the input file. \n Press any PC key. ";
constexpr const char* Empty = " Input file is empty. \n Press any PC key. ";
constexpr const char* NotADump = " Input file is not an Orvalt dump file. \n Press any PC key. ";
constexpr const char* WrongVersion =
    " Orvalt dump file version mismatch. \n File load aborted. \n Press any PC key. ";
constexpr const char* TooLarge =
    " Input file holds more parameter data than Sonavel can hold. \n Press any PC key. ";
constexpr const char* Incomplete = "Input file is incomplete.";

// Reads the n parameter blocks that follow the first one. A file that ends among them cannot be
// loaded in part, so the program ends.
void read_further_blocks(FILE* file, int n) {
    viewState.blocksRead = static_cast<int16_t>(n + 1);
    char text[40];
    snprintf(text, sizeof text, "Reading (%d blocks)....", n + 1);
    Window* notice = show_notice(-1, -1, -1, -1, text);
    size_t wanted = static_cast<size_t>(n) * ImageBlockSize;
    if (fread(parameterImage.bytes + ImageBlockSize, 1, wanted, file) < wanted) {
        message_and_wait(ErrorCalloutBox, -3, -3, -1, -1, Incomplete, 0);
        fclose(file);
        exit_program(1);
    }
    close_message_box(notice);
}

} // namespace

int load_dump_file(const char* name) {
    std::string shown = "Opening input file " + upper_case(name) + "....";
    Window* notice = show_notice(-1, -1, -1, -1, shown.c_str());
    const char* failure = nullptr;
    std::string path = resolve_input_name(name);
    std::error_code error;
    // A folder opens for reading here, and would then pass for an empty file.
    FILE* file = fs::is_directory(path, error) ? nullptr : fopen(path.c_str(), "rb");
    if (!file) {
        failure = CannotOpen;
    } else if (fread(parameterImage.bytes, 1, ImageBlockSize, file) < ImageBlockSize) {
        failure = Empty;
    } else {
        memcpy(&dumpHeader, parameterImage.bytes + HeaderOffset, sizeof dumpHeader);
        if (dumpHeader.magic1 != DumpMagic1 || dumpHeader.magic2 != DumpMagic2)
            failure = NotADump;
        else if (dumpHeader.version != DumpVersion)
            failure = WrongVersion;
        else if (parameter_blocks(dumpHeader) > ImageBlockCount)
            failure = TooLarge;
    }
    if (failure) {
        error_until_key(ErrorCalloutBox, failure); // pointing at the progress notice
        close_message_box(notice);
        if (file) fclose(file);
        return 0;
    }
    close_message_box(notice);
    viewState.blocksRead = 1;
    int further = parameter_blocks(dumpHeader) - 1;
    if (further > 0) read_further_blocks(file, further);
    fclose(file);
    return 1;
}
