#include "shell/progress_lines.h"

#include "core/fz_messages.h"
#include "core/fz_transfer_time.h"

namespace sonavel {

void ProgressLines::show(int doneBlocks, int totalBlocks, double secondsLeft) {
    const int percent = totalBlocks > 0 ? int(long(doneBlocks) * 100 / totalBlocks) : 100;
    if (!terminal && percent / 10 == lastTenth) return;
    lastTenth = percent / 10;
    // The terminal's line is cleared to its end, as it may have been longer before.
    std::fprintf(stream, "%ssonavel: block %d of %d, %ld of %ld bytes, %d%%, about %s left%s",
                 terminal ? "\r" : "", doneBlocks, totalBlocks, long(doneBlocks) * FzBlockBytes,
                 long(totalBlocks) * FzBlockBytes, percent, fz_duration_text(secondsLeft).c_str(),
                 terminal ? "\033[K" : "\n");
    // NOLINTNEXTLINE(bugprone-unused-return-value): progress only; the transfer does not hang on it
    std::fflush(stream);
    lineOpen = terminal;
}

void ProgressLines::finish() {
    if (lineOpen) std::fputc('\n', stream);
    lineOpen = false;
}

} // namespace sonavel
