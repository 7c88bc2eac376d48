/*
 * Turns an SFZ envelope's times and levels into DCA steps. set_dca_envelope lists the steps,
 * follows the level from 0 through them and asks rate_for for the rate that covers each distance.
 */
#include "sounds/dca_envelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "export/amp_envelope.h"
#include "sounds/fresh_voice.h"

namespace sonavel {

namespace {

constexpr int8_t Instant = 127;
constexpr int TopRate = 126;

struct Step {
    double seconds;
    int level;
};

} // namespace

int8_t rate_for(double seconds, int distance) {
    if (seconds <= 0 || distance <= 0) return Instant;
    // Scales the time to a full swing of 255 levels: 0.5 s over 51 levels counts as 2.5 s.
    // Comparing logarithms picks the nearest by ratio, and stopping at 126 keeps 127 for instant
    // steps.
    const double fullSwing = seconds * 255 / distance;
    int best = 1;
    for (int rate = 2; rate <= TopRate; rate++)
        if (std::abs(std::log(full_swing_seconds(rate) / fullSwing)) <
            std::abs(std::log(full_swing_seconds(best) / fullSwing)))
            best = rate;
    return static_cast<int8_t>(best);
}

void set_dca_envelope(VoiceRecord& voice, const SfzEnvelope& envelope, int peak) {
    const int sustain = int(std::lround(peak * envelope.sustain / 100));
    const bool held = !(sustain == 0 && envelope.release == envelope.decay);
    std::vector<Step> steps = {{envelope.attack, peak}, {envelope.decay, sustain}};
    if (held) steps.push_back({envelope.release, 0});
    voice.dcaSustain = held ? 1 : -1;
    voice.dcaEnd = 1;
    memset(voice.dcaRate, 0, sizeof voice.dcaRate);
    memset(voice.dcaLevel, 0, sizeof voice.dcaLevel);
    int level = 0;
    for (size_t i = 0; i < steps.size(); i++) {
        // The rate depends on the distance from the previous step's level, so level must be
        // updated after each step.
        const int distance = std::abs(steps[i].level - level);
        const bool falling = steps[i].level < level;
        voice.dcaRate[i] =
            static_cast<int8_t>(rate_for(steps[i].seconds, distance) | (falling ? FallingStep : 0));
        voice.dcaLevel[i] = static_cast<uint8_t>(std::clamp(steps[i].level, 0, 255));
        level = steps[i].level;
    }
}

} // namespace sonavel
