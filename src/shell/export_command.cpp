#include "shell/export_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/dump_reader.h"
#include "core/input_file_name.h"
#include "disk/disk_image.h"
#include "export/sample_export.h"
#include "platform/temporary_file_cleanup.h"
#include "session/file_names.h"
#include "shell/export_names.h"

namespace sonavel {

namespace {

int refuse(const std::string& text) {
    fprintf(stderr, "%s\n", text.c_str());
    return 1;
}

// The dump to export, read from a dump file or from a file of a disk image.
struct ExportInput {
    std::unique_ptr<ParameterImage> image = std::make_unique<ParameterImage>();
    DumpFileHeader header{};
    int blocksRead = 0;
    std::string path; // the dump file
    NamedDiskDump disk;
    ExportNames names;
};

// Empty, or why the input cannot be read.
std::string read_export_input(const std::string& input, const char* type, ExportInput* in) {
    clear_parameter_image(*in->image);
    if (const std::optional<DiskImageName> disk = disk_image_name(input)) {
        if (std::string error = read_named_disk_dump(*disk, *in->image, &in->disk); !error.empty())
            return error + ".";
        for (const std::string& line : in->disk.headDisagreement)
            fprintf(stderr, "%s\n", line.c_str());
        in->header = in->disk.result.header;
        in->blocksRead = in->disk.result.blocksRead;
        in->names = export_names(input, in->disk.label, DumpKind(in->header.kind));
        return "";
    }
    const std::string name = add_default_extension(input, type);
    in->path = resolve_input_name(name);
    const DumpReadResult read = read_dump_file(in->path, *in->image);
    if (read.error != DumpReadError::None)
        return "The input file " + in->path + " " + dump_read_error_text(read.error) + ".";
    in->header = read.header;
    in->blocksRead = read.blocksRead;
    in->names = export_names(name, "", DumpKind(read.header.kind));
    return "";
}

int export_samples(const ExportRequest& request) {
    if (request.download)
        return refuse("Data downloaded from the sampler holds no samples: -X exports a dump file.");
    if (request.input.empty()) return refuse("-X needs the name of a dump file.");
    ExportInput in;
    if (std::string error = read_export_input(request.input, request.type, &in); !error.empty())
        return refuse(error);
    const std::string folder = request.folder.empty() ? in.names.folder : request.folder;
    ExportSource source{in.image.get(), in.header,         in.blocksRead,
                        in.path,        in.names.dumpName, nullptr};
    if (!in.disk.fileName.empty()) source.content = &in.disk.content;
    const ExportPlan plan = plan_export(source);
    if (plan.refusal.empty() && !request.force) {
        const std::vector<std::string> existing = existing_files(plan, folder);
        for (const std::string& file : existing)
            fprintf(stderr, "%s/%s exists already; --force replaces it.\n", folder.c_str(),
                    file.c_str());
        if (!existing.empty()) return 1;
    }
    const ExportResult result =
        run_export(source, plan, folder, request.force, nullptr, &temporaryFileCleanup);
    for (size_t i = 0; i < result.lines.size(); i++) {
        const bool last = i + 1 == result.lines.size();
        fprintf(last && result.status == ExportFailed ? stderr : stdout, "%s\n",
                result.lines[i].c_str());
    }
    return result.status;
}

} // namespace

int run_command_line_export(const ExportRequest& request) {
    const int status = export_samples(request);
    // The report; the export's results are its files and status.
    // NOLINTNEXTLINE(bugprone-unused-return-value)
    fflush(stdout);
    return status;
}

} // namespace sonavel
