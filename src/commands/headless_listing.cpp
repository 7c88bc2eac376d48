#include "commands/headless_listing.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cmdline/option_table.h"
#include "commands/disk_file_names.h"
#include "core/cp437.h"
#include "core/dump_reader.h"
#include "core/file_names.h"
#include "core/glyph_text.h"
#include "core/input_file_name.h"
#include "core/listing_file.h"
#include "core/listing_target.h"
#include "core/load_notices.h"
#include "core/upper_case.h"
#include "disk/disk_image.h"
#include "disk/disk_listing.h"
#include "disk/head_counters.h"

namespace sonavel {

namespace {

// What the arguments ask of the listing, and the names of its input and its file.
struct ListingRun {
    const TemporaryFileWatch* watch = nullptr;
    std::string inputBaseName;
    const char* defaultInputType = ".FZP";
    bool condensed = false;
    bool wide = false;
    bool named = false;      // -Lname; else -L alone
    std::string listingName; // the name written after -L
    std::string inputFileName;
    std::string listingFileName;

    // The input and listing file as the screen and the listing file name them.
    ListingSource source() const {
        return {.inputFile = upper_case(inputFileName), .outputFile = upper_case(listingFileName)};
    }
};

// Standard output as batch mode copies it from the DOS console; a failure to write it is kept.
class ConsoleSink : public FileSink {
  public:
    ConsoleSink() : FileSink(stdout) {}
    void write(std::string_view text) override { FileSink::write(console_text(text)); }
};

// A line on standard error, after what standard output has so far, as batch mode writes it.
void error_line(const std::string& text) {
    // NOLINTNEXTLINE(bugprone-unused-return-value): only puts standard output before the line
    fflush(stdout);
    fprintf(stderr, "%s\n", text.c_str());
}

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

// The settings those options give, as the start-up would take them.
void take_listing_arguments(const std::vector<Argument>& arguments, ListingRun& run) {
    for (const Argument& argument : arguments) {
        switch (argument.option) {
        case Option::Operand:
            run.inputBaseName = argument.text;
            break;
        case Option::Condensed:
            run.condensed = true;
            break;
        case Option::Wide:
            run.wide = true;
            break;
        case Option::DefaultType:
            run.defaultInputType = input_type_of_letter(argument.value[0]);
            break;
        default: // -L
            run.named = !argument.value.empty();
            run.listingName = argument.value;
        }
    }
}

std::string listing_name_for_input(const ListingRun& run) {
    return run.named ? named_listing_file(run.listingName)
                     : listing_file_after_input(run.inputFileName);
}

// The end of the run as the program's end shows it. Standard output is closed, so that a failure
// to write any of it ends the run with status 1 too.
int end_run(ConsoleSink& console, const char* failure) {
    if (failure) console.write(failure);
    console.write("Thank you for using Sonavel.\n");
    if (!console.close()) {
        error_line(listing_failure_line("Unable to write", "standard output",
                                        {console.system_error(), nullptr}));
        return 1;
    }
    return failure ? 1 : 0;
}

// The title line as the outer loop writes it, then the file names.
void write_start(ConsoleSink& console, const ListingRun& run) {
    sink_printf(console, "%s\n", TitleLine);
    write_source_lines(console, run.source(), true);
}

// Opens the listing file, has write fill it, closes it, and ends the run. A file of a disk image
// came from the image: the listing must not replace that.
int write_listing_file(ConsoleSink& console, const ListingRun& run, const std::string& dumpPath,
                       const std::function<void(TextSink&)>& write) {
    ListingOpenFailure failure;
    ReplacingFile target(run.watch, NoDiskSync);
    FILE* file = open_listing_file(run.listingFileName, dumpPath, target, failure);
    if (!file) {
        error_line(
            listing_failure_line("Unable to open the listing file", run.listingFileName, failure));
        return end_run(console, "\nUnable to open the listing file.");
    }
    ListingFileSink listing(file);
    write(listing);
    if (!close_listing_file(file, &target)) {
        error_line(listing_failure_line("Unable to write the listing file", run.listingFileName,
                                        {errno, nullptr}));
        return end_run(console, "\nUnable to write the listing file.");
    }
    return end_run(console, nullptr);
}

// The notices of the load, the dump's heading on the screen, its listing in the file; the dump's
// kind is one the program knows.
int write_dump_listing(ConsoleSink& console, const ListingRun& run, const std::string& dumpPath,
                       const ParameterImage& image, const DumpReadResult& read) {
    console.flush(); // before the notices on standard error
    if (read.missingSampleBlocks > 0)
        error_line(notice_error_line(missing_blocks_notice(read.missingSampleBlocks)));
    if (read.countsInferred) error_line(notice_error_line(inferred_counts_notice(read.header)));
    ListingSource source = run.source();
    source.countsInferred = read.countsInferred;
    return write_listing_file(console, run, dumpPath, [&](TextSink& listing) {
        const ListingKind kind = *listing_kind(read.header.kind, run.condensed);
        console.write(
            listing_screen_heading(kind, listing_layout(kind, read.header, read.countsInferred)));
        write_listing(listing, image, read.header, run.condensed, {.wide = run.wide}, source);
    });
}

std::optional<int> list_dump_file(ListingRun& run) {
    run.listingFileName = listing_name_for_input(run);
    ParameterImage image;
    clear_parameter_image(image);
    const std::string path = resolve_input_name(run.inputFileName);
    DumpReadResult read = read_dump_file(path, image);
    if (read.error != DumpReadError::None) return std::nullopt;
    // No listing of a kind the program does not know passes for a success.
    if (!listing_kind(read.header.kind, false)) {
        fprintf(stderr, "sonavel: %s is a dump of unknown kind %d\n", run.inputFileName.c_str(),
                read.header.kind);
        return 1;
    }
    ConsoleSink console;
    write_start(console, run);
    notice(console, "Opening input file " + upper_case(run.inputFileName) + "....");
    if (read.blocksRead > 1)
        notice(console, format_text("Reading (%d blocks)....", read.blocksRead));
    return write_dump_listing(console, run, path, image, read);
}

// The directory of the disk as the listing.
int list_disk_directory(ListingRun& run, const std::string& imagePath, const FzDisk& disk) {
    run.listingFileName = listing_name_for_input(run);
    ConsoleSink console;
    write_start(console, run);
    return write_listing_file(console, run, imagePath, [&](TextSink& listing) {
        write_listing_header(listing, run.source());
        listing.write(disk_directory_text(disk));
        listing.write("\nEnd of Listing");
    });
}

// One file of the disk, listed as the same dump in a file is; the listing names it DISK.IMG:NAME.
std::optional<int> list_disk_file(ListingRun& run, const DiskImageName& name,
                                  const std::string& imagePath, const FzDisk& disk) {
    const DiskFile* file = nullptr;
    if (!pick_disk_file(disk, name, &file, NameForm::Bytes).empty()) return std::nullopt;
    ParameterImage image;
    clear_parameter_image(image);
    std::vector<uint8_t> content;
    DumpReadResult read;
    if (read_disk_dump(disk, *file, &content, image, &read).kind != DiskError::None ||
        !listing_kind(read.header.kind, false))
        return std::nullopt;
    run.listingFileName = run.named
                              ? listing_name_for_input(run)
                              : beside_disk_image(name.path, disk_file_label(disk, *file), ".fzl");
    ConsoleSink console;
    write_start(console, run);
    const std::string shownName = name.path + ":" + file->name;
    notice(console, "Opening input file " + upper_case(shownName) + "....");
    // What the file's head counts against its content: told, and the content's layout listed.
    if (const std::vector<std::string> lines =
            head_counters_disagreement(*file, read.header, NameForm::Bytes);
        !lines.empty())
        error_line(notice_error_line(lines));
    run.inputFileName = shownName;
    return write_dump_listing(console, run, imagePath, image, read);
}

// A disk image that reads without fault: its directory, or the file the name picks.
std::optional<int> list_disk_image(ListingRun& run, const DiskImageName& name) {
    FzDisk disk;
    const std::string imagePath = resolve_input_name(name.path);
    if (open_disk_image(imagePath, disk).kind != DiskError::None) return std::nullopt;
    if (name.selector.empty()) return list_disk_directory(run, imagePath, disk);
    return list_disk_file(run, name, imagePath, disk);
}

} // namespace

std::optional<int> list_without_screen(const std::vector<Argument>& arguments,
                                       const TemporaryFileWatch* watch) {
    if (!asks_only_for_a_listing(arguments)) return std::nullopt;
    ListingRun run;
    run.watch = watch;
    take_listing_arguments(arguments, run);
    run.inputFileName = add_default_extension(run.inputBaseName, run.defaultInputType);
    if (const std::optional<DiskImageName> disk = disk_image_name(run.inputFileName))
        return list_disk_image(run, *disk);
    return list_dump_file(run);
}

} // namespace sonavel
