#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cmdline/command_line.h"
#include "platform/pc.h"
#include "sampler/sim_connection.h"
#include "session/shell_state.h"
#include "shell/export_command.h"
#include "shell/headless_listing.h"
#include "shell/main_loop.h"
#include "shell/map_command.h"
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

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = read_command_line({argv + 1, argv + argc});
    if (!line.refusal.empty()) {
        fprintf(stderr, "sonavel: %s\n", line.refusal.c_str());
        return line.status;
    }
    const std::vector<std::string>& files = line.operands;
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
    case Command::Build:
        return run_build_command({.output = line.value(Option::Build),
                                  .sources = files,
                                  .rate = line.value(Option::Rate),
                                  .key = line.value(Option::Key),
                                  .memory = line.value(Option::Memory),
                                  .force = line.given(Option::Force)},
                                 stdout, stderr);
    case Command::Shell:
        break;
    }
    return run_shell(line, 0);
}
