// What differs between the terminal and the batch backend, behind the machine services of pc.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sonavel {

struct PcBackend {
    void (*start)(); // after the machine state has been reset
    // Brings new input into the key buffer and the mouse driver. With wait set the program cannot
    // go on without a keystroke; otherwise it looks for input, and sleeps until some arrives
    // unless the program noted activity since its last look.
    void (*collect_input)(bool wait);
    void (*show)();                            // make the video memory visible
    void (*service)();                         // cheap housekeeping for busy loops
    void (*console_copy)(const char*, size_t); // text written to DOS standard output
    void (*report_message)(const char*);       // a message box's text
    void (*error_line)(const char*);           // a line for standard error
    void (*ring_bell)();
    void (*note_activity)();         // the program did something other than wait for input
    void (*mouse_query)(int button); // the driver is asked for the buttons (-1) or a release count
    void (*shutdown)(int status);    // restores what the backend changed and ends the process
    bool (*glyph_shown)(uint8_t code); // see pc_glyph_shown
};

extern const PcBackend* pcBackend;

extern const PcBackend batchBackend;
extern const PcBackend terminalBackend;

// True while a test runs the machine in its own process with a script of its own (batch.h).
bool batch_in_process();

} // namespace sonavel
