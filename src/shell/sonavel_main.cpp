#include "platform/pc.h"
#include "shell/main_loop.h"

int main(int argc, char** argv) {
    pc_start();
    start_up(argc, argv);
    run_outer_loop();
}
