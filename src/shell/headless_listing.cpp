#include "shell/headless_listing.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>

#include "core/dump_reader.h"
#include "core/input_file_name.h"
#include "core/listing_file.h"
#include "data/parameter_image.h"
#include "platform/cp437.h"
#include "shell/command_line.h"
#include "shell/file_names.h"
#include "shell/listing_stream.h"
#include "shell/main_loop.h"
#include "shell/shell_state.h"
#include "shell/upper_case.h"
#include "shell/view_state.h"

namespace {

// Standard output as batch mode copies it from the DOS console.
class ConsoleSink : public TextSink {
  public:
    void write(std::string_view text) override {
        std::string copy = console_text(text);
        fwrite(copy.data(), 1, copy.size(), stdout);
    }
};

// A notice's text on standard error, after what standard output has so far.
void notice(const std::string& text) {
    fflush(stdout);
    fprintf(stderr, "%s\n", console_text(text).c_str());
}

// Reads the options that a listing without a screen takes (-C, -W, -T, -L and one input name) into
// the settings as parse_command_line would; false for any other argument.
bool read_listing_arguments(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!is_option(arg)) {
            if (shellState.inputFileGiven) return false; // the warning waits for a key
            shellState.inputBaseName = arg;
            shellState.inputFileGiven = true;
            continue;
        }
        switch (tolower(static_cast<unsigned char>(arg[1]))) {
        case 'c':
            viewState.condensedMode = true;
            break;
        case 'w':
            viewState.wideMode = true;
            break;
        case 't':
            if (!input_type_of_letter(arg[2])) return false;
            shellState.defaultInputType = input_type_of_letter(arg[2]);
            break;
        case 'l':
            listing = true;
            shellState.listingMode = arg[2] ? ListingMode::Named : ListingMode::AfterInput;
            shellState.listingNameArg = arg + 2;
            break;
        default:
            return false;
        }
    }
    return listing && shellState.inputFileGiven;
}

// The end of the run as exit_program shows it.
int end_run(ConsoleSink& console, const char* failure) {
    if (failure) console.write(failure);
    console.write("Thank you for using Sonavel.\n");
    return failure ? 1 : 0;
}

} // namespace

std::optional<int> list_without_screen(int argc, char** argv) {
    if (!read_listing_arguments(argc, argv)) return std::nullopt;
    shellState.inputFileName =
        add_default_extension(shellState.inputBaseName, shellState.defaultInputType);
    shellState.listingFileName = listing_name_for_input();
    ParameterImage image;
    clear_parameter_image(image);
    DumpReadResult read = read_dump_file(resolve_input_name(shellState.inputFileName), image);
    if (read.error != DumpReadError::None) return std::nullopt;
    // No listing of a kind the program does not know passes for a success.
    if (!listing_kind(read.header.kind, false)) {
        fprintf(stderr, "sonavel: %s is a dump of unknown kind %d\n",
                shellState.inputFileName.c_str(), read.header.kind);
        return 1;
    }

    // The title line once at start-up and once by the outer loop, then the file names.
    ConsoleSink console;
    sink_printf(console, "%s\n%s\n", TitleLine, TitleLine);
    const ListingSource source = listing_source();
    write_source_lines(console, source, true);
    notice("Opening input file " + upper_case(shellState.inputFileName) + "....");
    if (read.blocksRead > 1) notice(format_text("Reading (%d blocks)....", read.blocksRead));

    ListingOpenFailure failure;
    FILE* file = listing_open_file(shellState.listingFileName, shellState.inputFileName, &failure);
    if (!file) {
        report_listing_failure("Unable to open the listing file", shellState.listingFileName,
                               failure);
        return end_run(console, "\nUnable to open the listing file.");
    }
    const std::optional<ListingKind> kind = listing_kind(read.header.kind, viewState.condensedMode);
    if (kind) console.write(listing_screen_heading(*kind, listing_layout(*kind, read.header)));
    ListingFileSink listing(file);
    write_listing(listing, image, read.header, viewState.condensedMode,
                  {.wide = viewState.wideMode}, source);
    listing_set_file(file);
    if (!listing_close_file()) {
        report_listing_failure("Unable to write the listing file", shellState.listingFileName,
                               {errno, nullptr});
        return end_run(console, "\nUnable to write the listing file.");
    }
    return end_run(console, nullptr);
}
