// How long a transfer with the sampler takes: the wire's own time for a block, and the time left
// from the rate measured so far.
#pragma once

#include <string>

namespace sonavel {

// One block on the wire: 16 DATA messages of 136 bytes, each with its 7-byte answer, and the gap
// the host waits after each message it sends.
double fz_block_wire_seconds(int gapMilliseconds);

// Seconds still to go when doneBlocks of totalBlocks are done, elapsedSeconds after the transfer
// began with startBlocks done: at the rate measured since then, or, before a block has come, at
// the wire's time for a block.
double fz_seconds_left(int startBlocks, int doneBlocks, int totalBlocks, double elapsedSeconds,
                       double wireSecondsPerBlock);

// "0:07", "12:34", "1:02:03": minutes and seconds, hours in front when there are any; rounded up
// to the second.
std::string fz_duration_text(double seconds);

} // namespace sonavel
