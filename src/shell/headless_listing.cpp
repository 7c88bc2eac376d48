#include "shell/headless_listing.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cmdline/option_table.h"
#include "core/dump_reader.h"
#include "core/input_file_name.h"
#include "core/listing_file.h"
#include "data/disk_dump.h"
#include "data/load_notice.h"
#include "data/parameter_image.h"
#include "disk/disk_image.h"
#include "disk/disk_listing.h"
#include "disk/head_counters.h"
#include "platform/cp437.h"
#include "session/file_names.h"
#include "session/listing_stream.h"
#include "session/shell_state.h"
#include "session/upper_case.h"
#include "session/view_state.h"
#include "shell/disk_file_names.h"
#include "shell/main_loop.h"

namespace sonavel {

namespace {

// Standard output as batch mode copies it from the DOS console; a failure to write it is kept.
class ConsoleSink : public FileSink {
  public:
    ConsoleSink() : FileSink(stdout) {}
    void write(std::string_view text) override { FileSink::write(console_text(text)); }
};

// A notice's text on standard error, after what standard output has so far, as batch mode copies
// the screen's notice box.
void notice(ConsoleSink& console, const std::string& text) {
    console.flush();
    fprintf(stderr, "%s\n", glyph_text(text).c_str());
}

// Whether the arguments ask for nothing but a listing file of one input: -L, with -C, -W, and -T
// with a known letter.
bool asks_only_for_a_listing(const std::vector<Argument>& arguments) {
    bool listing = false;
    int inputs = 0;
    for (const Argument& argument : arguments) {
        switch (argument.option) {
        case Option::Operand:
            ++inputs; // a second one: the warning waits for a key
            break;
        case Option::Condensed:
        case Option::Wide:
            break;
        case Option::DefaultType:
            if (!input_type_of_letter(argument.value[0])) return false;
            break;
        case Option::Listing:
            listing = true;
            break;
        default:
            return false;
        }
    }
    return listing && inputs == 1;
}

// Sets the settings from those options as the start-up would.
void take_listing_arguments(const std::vector<Argument>& arguments) {
    for (const Argument& argument : arguments) {
        switch (argument.option) {
        case Option::Operand:
            shellState.inputBaseName = argument.text;
            shellState.inputFileGiven = true;
            break;
        case Option::Condensed:
            viewState.condensedMode = true;
            break;
        case Option::Wide:
            viewState.wideMode = true;
            break;
        case Option::DefaultType:
            shellState.defaultInputType = input_type_of_letter(argument.value[0]);
            break;
        default: // -L
            shellState.listingMode =
                argument.value.empty() ? ListingMode::AfterInput : ListingMode::Named;
            shellState.listingNameArg = argument.value;
        }
    }
}

// The end of the run as exit_program shows it. Standard output is closed, so that a failure to
// write any of it ends the run with status 1 too.
int end_run(ConsoleSink& console, const char* failure) {
    if (failure) console.write(failure);
    console.write("Thank you for using Sonavel.\n");
    if (!console.close()) {
        report_listing_failure("Unable to write", "standard output",
                               {console.system_error(), nullptr});
        return 1;
    }
    return failure ? 1 : 0;
}

// The title line as the outer loop writes it, then the file names.
void write_start(ConsoleSink& console) {
    sink_printf(console, "%s\n", TitleLine);
    write_source_lines(console, listing_source(), true);
}

// Opens the listing file, has write fill it, closes it, and ends the run.
int write_listing_file(ConsoleSink& console, const std::function<void(TextSink&)>& write) {
    ListingOpenFailure failure;
    FILE* file = listing_open_file(shellState.listingFileName, shellState.inputFileName, &failure);
    if (!file) {
        report_listing_failure("Unable to open the listing file", shellState.listingFileName,
                               failure);
        return end_run(console, "\nUnable to open the listing file.");
    }
    ListingFileSink listing(file);
    write(listing);
    listing_set_file(file);
    if (!listing_close_file()) {
        report_listing_failure("Unable to write the listing file", shellState.listingFileName,
                               {errno, nullptr});
        return end_run(console, "\nUnable to write the listing file.");
    }
    return end_run(console, nullptr);
}

// The notices of the load, the dump's heading on the screen, its listing in the file; the dump's
// kind is one the program knows.
int write_dump_listing(ConsoleSink& console, const ParameterImage& image,
                       const DumpReadResult& read) {
    console.flush(); // before the notices on standard error
    if (read.missingSampleBlocks > 0) tell_missing_blocks(read.missingSampleBlocks);
    if (read.countsInferred) tell_inferred_counts(read.header);
    ListingSource source = listing_source();
    source.countsInferred = read.countsInferred;
    return write_listing_file(console, [&](TextSink& listing) {
        const ListingKind kind = *listing_kind(read.header.kind, viewState.condensedMode);
        console.write(
            listing_screen_heading(kind, listing_layout(kind, read.header, read.countsInferred)));
        write_listing(listing, image, read.header, viewState.condensedMode,
                      {.wide = viewState.wideMode}, source);
    });
}

std::optional<int> list_dump_file() {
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
    ConsoleSink console;
    write_start(console);
    notice(console, "Opening input file " + upper_case(shellState.inputFileName) + "....");
    if (read.blocksRead > 1)
        notice(console, format_text("Reading (%d blocks)....", read.blocksRead));
    return write_dump_listing(console, image, read);
}

// The directory of the disk as the listing.
int list_disk_directory(const FzDisk& disk) {
    shellState.listingFileName = listing_name_for_input();
    ConsoleSink console;
    write_start(console);
    return write_listing_file(console, [&](TextSink& listing) {
        write_listing_header(listing, listing_source());
        listing.write(disk_directory_text(disk));
        listing.write("\nEnd of Listing");
    });
}

// One file of the disk, listed as the same dump in a file is; the listing names it DISK.IMG:NAME.
std::optional<int> list_disk_file(const DiskImageName& name, const FzDisk& disk) {
    const DiskFile* file = nullptr;
    if (!pick_disk_file(disk, name, &file, NameForm::Bytes).empty()) return std::nullopt;
    ParameterImage image;
    clear_parameter_image(image);
    std::vector<uint8_t> content;
    DumpReadResult read;
    if (read_disk_dump(disk, *file, &content, image, &read).kind != DiskError::None ||
        !listing_kind(read.header.kind, false))
        return std::nullopt;
    shellState.listingFileName =
        shellState.listingMode == ListingMode::AfterInput
            ? beside_disk_image(name.path, disk_file_label(disk, *file), ".fzl")
            : listing_name_for_input();
    ConsoleSink console;
    write_start(console);
    const std::string shownName = name.path + ":" + file->name;
    notice(console, "Opening input file " + upper_case(shownName) + "....");
    if (const std::vector<std::string> lines =
            head_counters_disagreement(*file, read.header, NameForm::Bytes);
        !lines.empty())
        tell_load_notice(lines);
    shellState.inputFileName = shownName;
    return write_dump_listing(console, image, read);
}

// A disk image that reads without fault: its directory, or the file the name picks.
std::optional<int> list_disk_image(const DiskImageName& name) {
    FzDisk disk;
    if (open_disk_image(resolve_input_name(name.path), disk).kind != DiskError::None)
        return std::nullopt;
    if (name.selector.empty()) return list_disk_directory(disk);
    return list_disk_file(name, disk);
}

} // namespace

std::optional<int> list_without_screen(const std::vector<Argument>& arguments) {
    if (!asks_only_for_a_listing(arguments)) return std::nullopt;
    take_listing_arguments(arguments);
    shellState.inputFileName =
        add_default_extension(shellState.inputBaseName, shellState.defaultInputType);
    if (const std::optional<DiskImageName> disk = disk_image_name(shellState.inputFileName))
        return list_disk_image(*disk);
    return list_dump_file();
}

} // namespace sonavel
