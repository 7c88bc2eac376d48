#include "shell/midi_interface.h"

#include "mpu/mpu.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "ui/screen.h"

bool open_midi_interface() {
    if (mpu_open(shellState.mpuPortBase) == MpuOpenResult::Opened) return true;
    error_until_key(ErrorBox, " Unable to access the MPU interface. \n Transfer aborted. \n "
                              "Press any PC key. ");
    return false;
}

void show_interface_report(const char* line) {
    put_text(line);
}
