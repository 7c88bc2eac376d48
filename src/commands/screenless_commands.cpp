#include "commands/screenless_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "commands/headless_listing.h"
#include "commands/map_command.h"
#include "diskcmd/disk_command_run.h"
#include "diskcmd/disk_edit_commands.h"
#include "diskcmd/disk_file_commands.h"
#include "textform/text_form_commands.h"

namespace sonavel {

namespace {

// What the disk commands share: the standard streams, the temporary files a signal removes, the
// options of the command line.
DiskCommandRun disk_command_run(const CommandLine& line, const TemporaryFileWatch* watch) {
    return {.out = stdout,
            .err = stderr,
            .watch = watch,
            .force = line.given(Option::Force),
            .diskName = line.value(Option::DiskName),
            .diskNameGiven = line.given(Option::DiskName)};
}

} // namespace

std::optional<int> run_screenless_command(const CommandLine& line,
                                          const TemporaryFileWatch* watch) {
    if (!line.refusal.empty()) {
        fprintf(stderr, "sonavel: %s\n", line.refusal.c_str());
        return line.status;
    }
    const std::vector<std::string>& files = line.operands;
    const std::string second = files.size() > 1 ? files[1] : ""; // where it may be left out
    const DiskCommandRun disk = disk_command_run(line, watch);
    switch (line.command) {
    case Command::Json:
        return run_json_command(line.value(Option::Json), files[0], stdout, stderr, watch);
    case Command::Apply:
        return run_apply_command(line.value(Option::Apply), files[0], line.value(Option::Output),
                                 stderr, watch);
    case Command::Diff:
        return run_diff_command(files[0], files[1], stdout, stderr);
    case Command::Map:
        return run_map_command(line.value(Option::Map), files[0], watch);
    case Command::Put:
        return disk.finish(put_files(disk, files[0], {files.begin() + 1, files.end()}));
    case Command::Delete:
        return disk.finish(delete_files(disk, files));
    case Command::Rename:
        return disk.finish(rename_file(disk, files[0], files[1]));
    case Command::Extract:
        return disk.finish(extract_file(disk, files[0], second));
    case Command::Format:
        return disk.finish(format_image(disk, files[0], second));
    case Command::Convert:
        return disk.finish(convert_image(disk, files[0], files[1]));
    case Command::Shell:
        return list_without_screen(line.arguments, watch);
    case Command::Export:
    case Command::Download:
    case Command::Upload:
    case Command::MidiTest:
    case Command::Build:
        break;
    }
    return std::nullopt;
}

} // namespace sonavel
