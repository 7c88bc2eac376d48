// Start and end of the machine, and the calls that reach the running backend.
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/pc.h"
#include "platform/pc_backend.h"
#include "platform/pc_state.h"

namespace sonavel {

// Batch until pc_start decides, so that code run inside the test program finds a machine.
const PcBackend* pcBackend = &batchBackend;

void pc_start() {
    if (batch_in_process()) return; // the test set the machine up with its own script
    const char* mouse = std::getenv("SONAVEL_MOUSE");
    const char* mode = std::getenv("SONAVEL_VIDEO_MODE");
    pc_reset_state(mode && std::strcmp(mode, "7") == 0 ? 7 : 3,
                   !(mouse && std::strcmp(mouse, "none") == 0));
    pcBackend = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) ? &terminalBackend : &batchBackend;
    pcBackend->start();
}

void pc_exit(int status) {
    pcBackend->shutdown(status);
    std::_Exit(status); // shutdown does not return; this only keeps the promise of [[noreturn]]
}

void pc_flush() {
    pcBackend->show();
}

void pc_service() {
    pcBackend->note_activity();
    pcBackend->service();
}

bool pc_glyph_shown(uint8_t code) {
    return pcBackend->glyph_shown(code);
}

void pc_report_message(const char* text) {
    pcBackend->report_message(text);
}

void pc_error_line(const char* text) {
    pcBackend->error_line(text);
}

} // namespace sonavel
