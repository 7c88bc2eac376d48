#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cmdline/command_line.h"
#include "commands/screenless_commands.h"
#include "platform/pc.h"
#include "platform/temporary_file_cleanup.h"
#include "sampler/sim_connection.h"
#include "session/shell_state.h"
#include "shell/export_command.h"
#include "shell/main_loop.h"
#include "shell/midi_test_command.h"
#include "shell/transfer_command.h"
#include "sounds/build_command.h"

using namespace sonavel;

namespace {

// The DOS-style start-up. An export run before it gives the program's exit status.
int run_shell(const CommandLine& line, int exportStatus) {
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

// The transfers without the screen, straight over the MIDI connection.
int run_transfer(const CommandLine& line) {
    fz_sim_register_connection(); // -Msim:SETUP, the simulated sampler
    const TransferArguments arguments = transfer_arguments(line);
    return line.command == Command::MidiTest ? run_midi_test(arguments)
                                             : run_transfer_command(arguments);
}

} // namespace

// The commands without a screen first (the listing among them when that is all the arguments ask
// for), then the export, the transfers or the screen.
int main(int argc, char** argv) {
    const CommandLine line = read_command_line({argv + 1, argv + argc});
    if (std::optional<int> status = run_screenless_command(line, &temporaryFileCleanup))
        return *status;
    switch (line.command) {
    case Command::Export:
        return run_export(line);
    case Command::Download:
    case Command::Upload:
    case Command::MidiTest:
        return run_transfer(line);
    case Command::Build:
        return run_build_command({.output = line.value(Option::Build),
                                  .sources = line.operands,
                                  .rate = line.value(Option::Rate),
                                  .key = line.value(Option::Key),
                                  .memory = line.value(Option::Memory),
                                  .force = line.given(Option::Force),
                                  .watch = &temporaryFileCleanup},
                                 stdout, stderr);
    default:
        return run_shell(line, 0);
    }
}
