#include "platform/pc.h"
#include "sampler/sim_connection.h"
#include "shell/main_loop.h"
#include "shell/map_command.h"

int main(int argc, char** argv) {
    if (int status = run_map_command(argc, argv); status >= 0) return status;
    pc_start();
    fz_sim_register_connection(); // -Msim:SETUP, the simulated sampler
    start_up(argc, argv);
    run_outer_loop();
}
