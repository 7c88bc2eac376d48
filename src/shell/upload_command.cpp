#include "shell/upload_command.h"

#include "input/keyboard.h"
#include "mpu/mpu.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "transfer/fz_transfer.h"

void upload_command() {
    if (!shellState.uploadAllowed) {
        message_and_wait(
            ErrorBox, -1, -1, -1, -1,
            " Sonavel is not viewing parameter or full dump data. \n Upload request is "
            "ignored. \n Press any PC key. ",
            1);
        wait_key_or_click();
        return;
    }
    if (mpu_open(shellState.transferChannel)) fz_upload();
}
