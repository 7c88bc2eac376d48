// The time a transfer still takes: from the wire's own time before a block has come, then from the
// rate measured since the transfer began; and how it reads.
#include <gtest/gtest.h>

#include "core/fz_transfer_time.h"

namespace sonavel {

namespace {

TEST(FzTransferTime, TheTimeLeftFollowsTheMeasuredRate) {
    // 16 DATA messages of 136 bytes and their answers of 7, 320 microseconds a byte.
    EXPECT_DOUBLE_EQ(fz_block_wire_seconds(0), 16 * 143 * 320e-6);
    EXPECT_DOUBLE_EQ(fz_block_wire_seconds(2), 16 * (143 * 320e-6 + 0.002));
    const struct {
        int start, done, total;
        double elapsed, left;
    } cases[] = {
        {0, 0, 100, 0, 100 * 0.75}, // nothing measured yet: the wire's time
        {0, 10, 100, 20, 180},      // 2 s a block so far
        {40, 50, 100, 5, 25},       // going on: measured from where it began
        {0, 100, 100, 70, 0},       // done
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(fz_seconds_left(c.start, c.done, c.total, c.elapsed, 0.75), c.left)
            << c.done;
}

TEST(FzTransferTime, DurationsReadAsMinutesAndSeconds) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"},  {-3, "0:00"},   {0.2, "0:01"},
                 {59, "0:59"}, {754, "12:34"}, {3723, "1:02:03"}};
    for (const auto& c : cases) EXPECT_EQ(fz_duration_text(c.seconds), c.text) << c.seconds;
}

} // namespace

} // namespace sonavel
