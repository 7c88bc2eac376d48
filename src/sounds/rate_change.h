// Positions in a sound moved with its rate: the frame at p at rate `from` lies at p * to / from at
// rate `to`. Computed in integers and rounded to the nearest, a half upwards, so that a loop lands
// on the same frames every time and a position that falls on a frame is kept exactly.
#pragma once

#include <cstdint>

namespace sonavel {

// A frame position (or a count of frames) at the new rate.
int64_t moved_position(int64_t position, int from, int to);

// A position with a fraction of 1/256 frame (a loop start and its fine offset) at the new rate, to
// the nearest 1/256.
struct FinePosition {
    int64_t frame;
    uint8_t fine;
};
FinePosition moved_fine_position(FinePosition position, int from, int to);

} // namespace sonavel
