#include "platform/pc.h"
#include "sampler/sim_connection.h"
#include "shell/main_loop.h"

int main(int argc, char** argv) {
    pc_start();
    fz_sim_register_connection(); // -Msim:SETUP, the simulated sampler
    start_up(argc, argv);
    run_outer_loop();
}
