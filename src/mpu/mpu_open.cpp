#include "mpu/mpu.h"

#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "transfer/fz_messages.h"

namespace {

// Exclusive, data in stop mode with timing bytes, bender, measure end, system common and real time
// to the host, MIDI thru off: the stream the message reader expects.
constexpr uint8_t OpeningSequence[] = {0x97, 0x8B, 0x34, 0x35, 0x87, 0x8D, 0x38, 0x39, 0x33, 0x88};

} // namespace

int mpu_open(int channel) {
    mpu_set_port(shellState.mpuPortBase);
    if (!mpu_command(0xFF)) {
        error_until_key(ErrorBox, " Unable to access the MPU interface. \n Transfer aborted. \n "
                                  "Press any PC key. ");
        return 0;
    }
    for (uint8_t command : OpeningSequence) mpu_command(command);
    fz_set_channel(static_cast<uint8_t>(0x70 + channel));
    return 1;
}
