#include "sounds/rate_change.h"

namespace sonavel {

namespace {

// a * to / from to the nearest, a half upwards; a is not negative.
int64_t scaled(int64_t a, int from, int to) {
    return (2 * a * to + from) / (2 * int64_t{from});
}

} // namespace

int64_t moved_position(int64_t position, int from, int to) {
    return scaled(position, from, to);
}

FinePosition moved_fine_position(FinePosition position, int from, int to) {
    const int64_t fine = scaled(position.frame * 256 + position.fine, from, to);
    return {fine / 256, static_cast<uint8_t>(fine % 256)};
}

} // namespace sonavel
