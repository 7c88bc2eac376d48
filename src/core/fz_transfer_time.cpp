#include "core/fz_transfer_time.h"

#include <cmath>
#include <cstdio>

#include "core/fz_messages.h"
#include "core/midi_wire.h"

namespace sonavel {

namespace {

constexpr int AnswerLength = 7; // OK and ERR

} // namespace

double fz_block_wire_seconds(int gapMilliseconds) {
    const double message = (FzMaxMessageLength + AnswerLength) * MidiByteMicroseconds * 1e-6;
    return FzMessagesPerBlock * (message + gapMilliseconds * 1e-3);
}

double fz_seconds_left(int startBlocks, int doneBlocks, int totalBlocks, double elapsedSeconds,
                       double wireSecondsPerBlock) {
    const int left = totalBlocks - doneBlocks;
    const int measured = doneBlocks - startBlocks;
    if (measured <= 0 || elapsedSeconds <= 0) return left * wireSecondsPerBlock;
    return left * elapsedSeconds / measured;
}

std::string fz_duration_text(double seconds) {
    const long whole = seconds > 0 ? long(std::ceil(seconds)) : 0;
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

} // namespace sonavel
