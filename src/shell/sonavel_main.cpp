#include "platform/pc.h"
#include "sampler/sim_connection.h"
#include "shell/headless_listing.h"
#include "shell/main_loop.h"

int main(int argc, char** argv) {
    if (std::optional<int> status = list_without_screen(argc, argv)) return *status;
    pc_start();
    fz_sim_register_connection(); // -Msim:SETUP, the simulated sampler
    start_up(argc, argv);
    run_outer_loop();
}
