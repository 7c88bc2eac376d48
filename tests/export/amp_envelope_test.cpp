#include "export/amp_envelope.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace sonavel {

namespace {

TEST(AmpEnvelope, RatesAreSlopesFromAMinuteToAMillisecondForAFullSwing) {
    EXPECT_TRUE(std::isinf(full_swing_seconds(0))); // rate 0 keeps its level
    EXPECT_DOUBLE_EQ(full_swing_seconds(1), 60);
    EXPECT_DOUBLE_EQ(full_swing_seconds(126), 0.001);
    EXPECT_DOUBLE_EQ(full_swing_seconds(127), 0.001);                  // shown as 99 as 126 is
    EXPECT_DOUBLE_EQ(full_swing_seconds(-2), full_swing_seconds(126)); // bits 0-6 only
    for (int rate = 1; rate < 126; rate++)
        EXPECT_GT(full_swing_seconds(rate), full_swing_seconds(rate + 1)) << rate;
}

VoiceRecord enveloped(int sustain, int end, const std::vector<int>& rates,
                      const std::vector<int>& levels) {
    VoiceRecord voice{};
    voice.dcaSustain = static_cast<int8_t>(sustain);
    voice.dcaEnd = static_cast<int8_t>(end);
    for (size_t i = 0; i < rates.size(); i++) voice.dcaRate[i] = static_cast<int8_t>(rates[i]);
    for (size_t i = 0; i < levels.size(); i++) voice.dcaLevel[i] = static_cast<uint8_t>(levels[i]);
    return voice;
}

// Seconds a step of rate takes from one level to another.
double step(int rate, int from, int to) {
    return std::abs(to - from) / 255.0 * full_swing_seconds(rate);
}

TEST(AmpEnvelope, StepsBecomeAttackDecaySustainAndRelease) {
    const struct {
        const char* what;
        VoiceRecord voice;
        bool present;
        double attack, decay, sustain, release;
        int peak;
    } cases[] = {
        // The end number counts the steps that are not the sustain step: sustain 1 and end 1 end
        // on the third step, which is the release.
        {"held on its second step", enveloped(1, 1, {120, 40, 30}, {255, 200, 0}), true,
         step(120, 0, 255), step(40, 255, 200), 100.0 * 200 / 255, step(30, 200, 0), 255},
        {"a two-step attack to a peak below full level",
         enveloped(2, 2, {100, 90, 60, 50}, {100, 180, 90, 0}), true,
         step(100, 0, 100) + step(90, 100, 180), step(60, 180, 90), 50, step(50, 90, 0), 180},
        {"release in two steps", enveloped(0, 1, {126, 20, 10}, {255, 100, 0}), true, 0.001, 0, 100,
         step(20, 255, 100) + step(10, 100, 0), 255},
        // Without a sustain step the steps run through: what follows the peak is the decay, and
        // the release when the key goes up before.
        {"no sustain step", enveloped(-1, 1, {127, 50}, {255, 0}), true, 0.001, step(50, 255, 0), 0,
         step(50, 255, 0), 255},
        {"a sustain step after the end", enveloped(3, 1, {127, 50, 10, 10}, {255, 0, 255, 255}),
         true, 0.001, step(50, 255, 0), 0, step(50, 255, 0), 255},
        // Rate 0 never gets there: the longest time SFZ takes.
        {"a rate 0 attack", enveloped(0, 0, {0, 50}, {255, 0}), true, 100, 0, 100, step(50, 255, 0),
         255},
        {"rate 0 between equal levels takes no time", enveloped(1, 1, {127, 0, 60}, {255, 255, 0}),
         true, 0.001, 0, 100, step(60, 255, 0), 255},
        {"no steps", enveloped(0, -1, {127}, {255}), false, 0, 0, 0, 0, 255},
        {"never set", VoiceRecord{}, false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AmpEnvelope envelope = amp_envelope(c.voice);
        EXPECT_EQ(envelope.present, c.present);
        if (!c.present) continue;
        EXPECT_DOUBLE_EQ(envelope.attack, c.attack);
        EXPECT_DOUBLE_EQ(envelope.decay, c.decay);
        EXPECT_DOUBLE_EQ(envelope.sustain, c.sustain);
        EXPECT_DOUBLE_EQ(envelope.release, c.release);
        EXPECT_EQ(envelope.peak, c.peak);
    }
}

} // namespace

} // namespace sonavel
