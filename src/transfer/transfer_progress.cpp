#include "transfer/transfer_progress.h"

#include "core/fz_messages.h"
#include "core/fz_transfer_time.h"
#include "platform/pc.h"
#include "session/shell_state.h"
#include "transfer/fz_transfer.h"
#include "transfer/transfer_failure.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace sonavel {

namespace {

constexpr double MinutesPerBlock = 0.017236328125;
constexpr uint16_t EscKey = 0x011B;
constexpr double TicksPerSecond = 18.2;

} // namespace

void TransferScreen::transfer_started(int blocks) {
    open_window(Centred, 3, 70, 4, title, Overlay, &information, dialog_colours);
    print_formatted(" Length: %d blocks (%ld bytes)", blocks, long(blocks) * FzBlockBytes);
    // With the sample blocks, the wire's own time (and the gaps); the parameters alone keep the
    // estimate they always had.
    const double minutes = timed ? blocks * fz_block_wire_seconds(shellState.midiGapMs) / 60
                                 : blocks * MinutesPerBlock;
    print_formatted("\n Approximate transfer time: %.1f minutes", minutes);
}

void TransferScreen::blocks_remaining(int blocks) {
    if (!counter) {
        total = blocks;
        open_window(Centred, 18, 30, 3, " Blocks Remaining ", Overlay, &counter, dialog_colours);
    } else {
        clear_window(counter, 0);
    }
    print_formatted(counterFormat, blocks, long(blocks) * FzBlockBytes,
                    int(long(blocks) * 100 / total));
}

void TransferScreen::failed(FzError error, int blocks) {
    report_transfer_failure(error, blocks);
}

void TransferScreen::wait_seconds(int seconds) {
    delay_seconds(seconds);
}

void TransferScreen::progress(int doneBlocks, int totalBlocks) {
    if (!timed) return;
    const uint32_t now = bios_tick_count();
    if (!counter) {
        open_window(Centred, 18, 60, 4, " Progress ", Overlay, &counter, dialog_colours);
        startTicks = now;
        startBlocks = doneBlocks;
    } else {
        clear_window(counter, 0);
    }
    // The count returns to 0 at midnight.
    const double elapsed = (now + TicksPerDay - startTicks) % TicksPerDay / TicksPerSecond;
    const double left = fz_seconds_left(startBlocks, doneBlocks, totalBlocks, elapsed,
                                        fz_block_wire_seconds(shellState.midiGapMs));
    print_formatted(" Block %d of %d, %ld of %ld bytes, %d%%", doneBlocks, totalBlocks,
                    long(doneBlocks) * FzBlockBytes, long(totalBlocks) * FzBlockBytes,
                    int(long(doneBlocks) * 100 / totalBlocks));
    print_formatted("\n About %s left. Esc stops the transfer.", fz_duration_text(left).c_str());
}

bool TransferScreen::cancel_requested() {
    uint16_t key;
    if (!bios_key_available(&key) || key != EscKey) return false;
    bios_read_key();
    return true;
}

void TransferScreen::close_windows() {
    if (counter) close_window(counter);
    if (information) close_window(information);
    counter = information = nullptr;
}

} // namespace sonavel
