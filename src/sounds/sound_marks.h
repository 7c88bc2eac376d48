// What a sound file says of its own pitch and loop: the "smpl" chunk of a WAV file (read as the
// export writes it: the unity note with its pitch fraction, the first loop with its end inclusive
// and its fine offset in the loop's fraction), else libsndfile's instrument data (AIFF).
#pragma once

#include <cstdint>
#include <optional>

#include "sounds/sound_decoding.h"

namespace sonavel {

enum class MarkedLoopKind { Forward, Alternating, Backward };

struct MarkedLoop {
    MarkedLoopKind kind = MarkedLoopKind::Forward;
    int64_t start = 0, end = 0; // frames; the end exclusive
    uint8_t fine = 0;           // 1/256 frame after start
};

struct SoundMarks {
    std::optional<int>
        unity; // the note that plays the sound at its recorded pitch, in 1/256 semitone
    std::optional<MarkedLoop> loop;
};

SoundMarks sound_marks(const SoundProbe& probe);

} // namespace sonavel
