#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cmdline/command_line.h"
#include "diskcmd/disk_edit_commands.h"
#include "diskcmd/disk_file_commands.h"
#include "platform/pc.h"
#include "platform/temporary_file_cleanup.h"
#include "sampler/sim_connection.h"
#include "session/shell_state.h"
#include "shell/export_command.h"
#include "shell/headless_listing.h"
#include "shell/main_loop.h"
#include "shell/map_command.h"
#include "shell/midi_test_command.h"
#include "shell/transfer_command.h"
#include "sounds/build_command.h"
#include "textform/text_form_commands.h"

using namespace sonavel;

namespace {

// The DOS-style start-up: the listing without the screen when that is all the arguments ask for,
// else the screen. An export run before it gives the program's exit status.
int run_shell(const CommandLine& line, int exportStatus) {
    if (line.command == Command::Shell)
        if (std::optional<int> status = list_without_screen(line.arguments)) return *status;
    pc_start();
    fz_sim_register_connection(); // -Msim:SETUP, the simulated sampler
    start_up(line.arguments);
    shellState.exportStatus = static_cast<uint8_t>(exportStatus);
    run_outer_loop();
}

int run_export(const CommandLine& line) {
    const int status =
        run_command_line_export({.input = line.operands.empty() ? "" : line.operands[0],
                                 .folder = line.value(Option::Export),
                                 .type = line.input_type(),
                                 .force = line.given(Option::Force),
                                 .download = line.given(Option::Download)});
    return line.given(Option::Listing) ? run_shell(line, status) : status;
}

// What the disk commands share: the standard streams, the temporary files a signal removes, the
// options of the command line.
DiskCommandRun disk_command_run(const CommandLine& line) {
    return {.out = stdout,
            .err = stderr,
            .watch = &temporaryFileCleanup,
            .force = line.given(Option::Force),
            .diskName = line.value(Option::DiskName),
            .diskNameGiven = line.given(Option::DiskName)};
}

// The transfers without the screen, straight over the MIDI connection.
int run_transfer(const CommandLine& line) {
    fz_sim_register_connection(); // -Msim:SETUP, the simulated sampler
    const TransferArguments arguments = transfer_arguments(line);
    return line.command == Command::MidiTest ? run_midi_test(arguments)
                                             : run_transfer_command(arguments);
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = read_command_line({argv + 1, argv + argc});
    if (!line.refusal.empty()) {
        fprintf(stderr, "sonavel: %s\n", line.refusal.c_str());
        return line.status;
    }
    const std::vector<std::string>& files = line.operands;
    const std::string second = files.size() > 1 ? files[1] : ""; // where it may be left out
    const DiskCommandRun disk = disk_command_run(line);
    switch (line.command) {
    case Command::Json:
        return run_json_command(line.value(Option::Json), files[0], stdout, stderr);
    case Command::Apply:
        return run_apply_command(line.value(Option::Apply), files[0], line.value(Option::Output),
                                 stderr);
    case Command::Diff:
        return run_diff_command(files[0], files[1], stdout, stderr);
    case Command::Map:
        return run_map_command(line.value(Option::Map), files[0]);
    case Command::Export:
        return run_export(line);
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
    case Command::Download:
    case Command::Upload:
    case Command::MidiTest:
        return run_transfer(line);
    case Command::Build:
        return run_build_command({.output = line.value(Option::Build),
                                  .sources = files,
                                  .rate = line.value(Option::Rate),
                                  .key = line.value(Option::Key),
                                  .memory = line.value(Option::Memory),
                                  .force = line.given(Option::Force),
                                  .watch = &temporaryFileCleanup},
                                 stdout, stderr);
    case Command::Shell:
        break;
    }
    return run_shell(line, 0);
}
