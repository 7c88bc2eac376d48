// The interface's input stream as any bytes from the card: the message reader alone, one block
// received through the exchange, and a whole download. The first byte picks which.
#include <cstdint>
#include <deque>

#include "data/parameter_image.h"
#include "fuzz_machine.h"
#include "mpu/mpu.h"
#include "platform/port_bus.h"
#include "transfer/fz_transfer.h"

namespace {
constexpr uint16_t Base = 0x330;

// The card's side of the ports: the bytes to hand over, then nothing; whatever the host writes is
// taken.
std::deque<uint8_t> toHost;

uint8_t card_read(void*, uint16_t address) {
    if (address != Base) return toHost.empty() ? MpuNoInput : 0;
    if (toHost.empty()) return 0xFF;
    const uint8_t byte = toHost.front();
    toHost.pop_front();
    return byte;
}

void card_write(void*, uint16_t, uint8_t) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz_start("");
    toHost.assign(data + 1, data + size);
    port_install(Base, card_read, card_write, nullptr);
    port_install(Base + 1, card_read, card_write, nullptr);
    mpu_set_port(Base);
    fuzz_run([&] {
        switch (data[0] % 3) {
        case 0: {
            static uint8_t buffer[MpuMessageSize];
            // Each message takes at least one byte, so the stream ends the loop.
            while (mpu_read_message(buffer) > 0) {
            }
            break;
        }
        case 1: {
            static uint8_t block[ImageBlockSize];
            fz_receive_block(block);
            break;
        }
        case 2:
            fz_download();
            break;
        }
    });
    port_remove(Base);
    port_remove(Base + 1);
    return 0;
}
