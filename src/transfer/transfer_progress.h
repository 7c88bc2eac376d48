// The screen of a transfer: the information window with the length and the time estimate, the
// counter window with the blocks still due, the failure boxes and the upload's pause. A transfer
// with the sample blocks shows a progress window that tells the time left instead of the counter,
// and Esc stops it.
#pragma once

#include <cstdint>

#include "core/fz_observer.h"

namespace sonavel {

struct Window;

class TransferScreen : public FzObserver {
  public:
    // title: the information window's; counterFormat: the counter's line, which takes the
    // blocks, their bytes and the percent.
    TransferScreen(const char* title, const char* counterFormat)
        : title(title), counterFormat(counterFormat) {}

    void open_received(int) override {}
    void transfer_started(int blocks) override;
    // The first call opens the counter window at 100 %; every later one shows the blocks against
    // that first count in the cleared window.
    void blocks_remaining(int blocks) override;
    void failed(FzError error, int blocks) override;
    void wait_seconds(int seconds) override;
    // Timed: blocks and bytes done, the percent and the time left at the rate measured on the
    // tick clock since the first call. Otherwise the counter window shows the progress.
    void progress(int doneBlocks, int totalBlocks) override;
    // True when the key waiting is Esc, which it takes; any other key stays waiting.
    bool cancel_requested() override;

    // Closes both windows (the counter lies above the information window).
    void close_windows();

    bool timed = false; // a transfer with the sample blocks

  private:
    const char* title;
    const char* counterFormat;
    Window* information = nullptr;
    Window* counter = nullptr;
    int total = 0; // blocks the counter's percentage counts against
    uint32_t startTicks = 0;
    int startBlocks = 0;
};

} // namespace sonavel
