// What a built voice or area holds where no source says otherwise: the values of a fresh voice,
// area and effect as the sampler makes them, in one table each. docs/sounds-in.md says where each
// value comes from and which are inferred.
#pragma once

#include <cstdint>

#include "core/parameter_image.h"

namespace sonavel {

// Bit 7 of an envelope step's rate, set on a step whose level falls.
constexpr int8_t FallingStep = int8_t(0x80);

// A voice with every field that a source does not give; the wave, loops, keys, pitch, rate and
// name are the builder's.
const VoiceRecord& fresh_voice();

// An area's settings other than its keys, velocities, volume and voice.
struct FreshArea {
    uint8_t minT, maxT;
    uint8_t midiChannel; // 0-based
    uint8_t outputMask;
    uint8_t volume; // 0-127
};
const FreshArea& fresh_area();

// The effect data of a built full dump.
const EffectRecord& fresh_effect();

// The loop fields of a loop that is not used: empty at the wave's end, with this time.
constexpr int16_t UnusedLoopTime = 100;

} // namespace sonavel
