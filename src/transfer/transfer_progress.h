// The two progress windows of a transfer: the information window with the length and the time
// estimate, and the counter window with the blocks still due.
#pragma once

struct Window;

struct TransferProgress {
    Window* information = nullptr;
    Window* counter = nullptr;
    int total = 0;                // blocks the counter's percentage counts against
    const char* format = nullptr; // the counter's line: the blocks, their bytes and the percent
};

// Opens the information window with its title and the length and time lines for blocks.
void open_transfer_information(TransferProgress& progress, const char* title, int blocks);
// Opens the counter window at 100 % of blocks; format takes the blocks, their bytes and the
// percent.
void open_transfer_counter(TransferProgress& progress, const char* format, int blocks);
// Shows blocks (of progress.total) in the cleared counter window.
void show_blocks_remaining(TransferProgress& progress, int blocks);
// Closes both windows (the counter lies above the information window).
void close_transfer_windows(TransferProgress& progress);
