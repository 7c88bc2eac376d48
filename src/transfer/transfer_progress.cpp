#include "transfer/transfer_progress.h"

#include "transfer/fz_messages.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

constexpr double MinutesPerBlock = 0.017236328125;

void print_counter(const char* format, int blocks, int percent) {
    print_formatted(format, blocks, long(blocks) * FzBlockBytes, percent);
}

} // namespace

void open_transfer_information(TransferProgress& progress, const char* title, int blocks) {
    open_window(Centred, 3, 70, 4, title, Overlay, &progress.information, dialog_colours);
    print_formatted(" Length: %d blocks (%ld bytes)", blocks, long(blocks) * FzBlockBytes);
    print_formatted("\n Approximate transfer time: %.1f minutes", blocks * MinutesPerBlock);
}

void open_transfer_counter(TransferProgress& progress, const char* format, int blocks) {
    progress.total = blocks;
    progress.format = format;
    open_window(Centred, 18, 30, 3, " Blocks Remaining ", Overlay, &progress.counter,
                dialog_colours);
    print_counter(format, blocks, 100);
}

void show_blocks_remaining(TransferProgress& progress, int blocks) {
    clear_window(progress.counter, 0);
    print_counter(progress.format, blocks, int(long(blocks) * 100 / progress.total));
}

void close_transfer_windows(TransferProgress& progress) {
    if (progress.counter) close_window(progress.counter);
    if (progress.information) close_window(progress.information);
    progress = TransferProgress{};
}
