#include "commands/map_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bankmap/bank_map_svg.h"
#include "commands/disk_file_names.h"
#include "core/dump_reader.h"
#include "core/dump_writer.h"
#include "core/file_names.h"
#include "core/glyph_text.h"
#include "core/input_file_name.h"
#include "core/listing_file.h"
#include "core/system_file.h"
#include "core/text_sink.h"
#include "disk/disk_image.h"

namespace sonavel {

namespace {

int fail(const std::string& text) {
    fprintf(stderr, "sonavel: %s\n", text.c_str());
    return 1;
}

// " (the system's text)" for an error number, nothing for none.
std::string reason(int systemError) {
    return systemError ? std::string(" (") + strerror(systemError) + ")" : std::string();
}

// The dump a map is drawn of: a dump file, or a file of a disk image.
struct MapInput {
    DumpReadResult read;
    std::string shownName; // in messages
    std::string path;      // the file read
    std::string svgName;   // the map's default name
    std::string title;     // of the picture
};

// Empty, or what went wrong.
std::string read_map_input(const std::string& name, ParameterImage& image, MapInput* input) {
    if (const std::optional<DiskImageName> disk = disk_image_name(name)) {
        NamedDiskDump dump;
        if (std::string error = read_named_disk_dump(*disk, image, &dump); !error.empty())
            return error;
        input->read = dump.result;
        input->shownName = disk->path + ":" + glyph_text(dump.fileName);
        input->path = resolve_input_name(disk->path);
        input->svgName = beside_disk_image(disk->path, dump.label, ".svg");
        input->title = disk_dump_name(dump.fileName, DumpKind(dump.result.header.kind));
        return "";
    }
    input->shownName = add_default_extension(name, ".FZP");
    input->path = resolve_input_name(input->shownName);
    input->read = read_dump_file(input->path, image);
    if (input->read.error != DumpReadError::None)
        return input->shownName + " " + dump_read_error_text(input->read.error);
    input->svgName = replace_extension(input->shownName, ".svg");
    input->title = utf8_path(file_system_path(input->shownName).filename());
    return "";
}

} // namespace

int run_map_command(const std::string& svgFile, const std::string& dumpFile,
                    const TemporaryFileWatch* watch) {
    ParameterImage image{};
    MapInput input;
    if (std::string error = read_map_input(dumpFile, image, &input); !error.empty())
        return fail(error);
    const DumpReadResult& read = input.read;
    const std::string& dumpName = input.shownName;
    const std::optional<ListingKind> kind = listing_kind(read.header.kind, false);
    const DumpLayout layout = kind ? listing_layout(*kind, read.header) : DumpLayout{};
    if (layout.bankCount == 0) return fail(dumpName + " holds no banks");
    std::vector<BankMap> banks;
    for (int bank = 1; bank <= layout.bankCount; ++bank)
        banks.push_back(read_bank_map(image, layout, bank));
    const std::string svgName = svgFile.empty() ? input.svgName : svgFile;
    constexpr CompanionRefusal refusal{" is the dump itself; name another file for the map",
                                       " is a dump file; name another file for the map"};
    if (const char* why = companion_refusal(svgName, input.path, refusal))
        return fail(svgName + why);
    // Written like a save: a failure leaves an old map whole and no partial file.
    const DumpWriteResult written =
        write_whole_file(svgName, bank_map_svg(banks, input.title), watch);
    if (written.error != DumpWriteError::None)
        return fail("cannot write " + svgName + ": " + dump_write_error_text(written.error) +
                    reason(written.systemError));
    // Standard output is closed, so that a line it does not take is a failure too.
    FileSink out(stdout);
    sink_printf(out, "Wrote the map of %zu bank%s to %s.\n", banks.size(),
                banks.size() == 1 ? "" : "s", svgName.c_str());
    if (!out.close()) return fail("cannot write standard output" + reason(out.system_error()));
    return 0;
}

} // namespace sonavel
