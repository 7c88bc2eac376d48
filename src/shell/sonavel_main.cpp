#include <cstdio>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "sampler/sim_connection.h"
#include "shell/main_loop.h"
#include "textform/text_form_commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (is_text_form_command(args)) return run_text_form_command(args, stdout, stderr);
    pc_start();
    fz_sim_register_connection(); // -Msim:SETUP, the simulated sampler
    start_up(argc, argv);
    run_outer_loop();
}
