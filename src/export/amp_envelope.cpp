#include "export/amp_envelope.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sonavel {

namespace {

constexpr int Steps = 8;
constexpr double FullLevel = 255;
constexpr double LongestStage = 100; // seconds: the longest attack, decay or release SFZ takes

// The steps an envelope plays: the sustain step (-1 when it has none it reaches) and the end step,
// counted as the voice page marks them: the end number counts the steps that are not the sustain
// step.
struct EnvelopeSteps {
    int sustain = -1, end = Steps - 1;
};

EnvelopeSteps envelope_steps(int sustainNumber, int endNumber) {
    EnvelopeSteps steps;
    for (int i = 0; i < Steps; i++, sustainNumber--) {
        if (sustainNumber == 0) {
            steps.sustain = i;
        } else if (endNumber-- == 0) {
            steps.end = i;
            break;
        }
    }
    return steps;
}

double level_before(const VoiceRecord& voice, int step) {
    return step == 0 ? 0 : voice.dcaLevel[step - 1];
}

double step_seconds(const VoiceRecord& voice, int step) {
    const double distance = std::abs(voice.dcaLevel[step] - level_before(voice, step));
    if (distance == 0) return 0;
    return distance / FullLevel * full_swing_seconds(voice.dcaRate[step]);
}

double seconds_of(const VoiceRecord& voice, int first, int last) {
    double seconds = 0;
    for (int step = first; step <= last; step++) seconds += step_seconds(voice, step);
    return std::min(seconds, LongestStage);
}

} // namespace

// The law of the rates is not published. What it rests on: the sampler shows a rate as 0-99 from
// bits 0-6 of the stored byte (126 shows as 99); its DCA and DCF envelopes come from the line of
// Casio's CZ synthesizers, whose manuals describe a rate as the slope of a step, so that a step
// takes longer the further its level moves and rate 0 keeps the level where it is. Inferred, and
// not measured on a sampler: that the FZ's rates are slopes in the same way, that each rate step
// multiplies the speed by the same factor, and the two ends: a full swing in about a millisecond at
// the top rate (an attack heard as instant) and in about a minute at rate 1.
double full_swing_seconds(int rate) {
    constexpr double Slowest = 60, Fastest = 0.001;
    constexpr int TopRate = 126;
    const int r = std::min(rate & 0x7F, TopRate);
    if (r == 0) return std::numeric_limits<double>::infinity();
    return Slowest * std::pow(Fastest / Slowest, (r - 1) / double(TopRate - 1));
}

AmpEnvelope amp_envelope(const VoiceRecord& voice) {
    AmpEnvelope envelope;
    if (voice.dcaEnd < 0) return envelope;
    const EnvelopeSteps steps = envelope_steps(voice.dcaSustain, voice.dcaEnd);
    const bool held = steps.sustain >= 0;
    const int last = held ? steps.sustain : steps.end; // the last step before the key goes up
    int peakStep = 0;
    for (int step = 0; step <= last; step++)
        if (voice.dcaLevel[step] > voice.dcaLevel[peakStep]) peakStep = step;
    envelope.peak = voice.dcaLevel[peakStep];
    if (envelope.peak == 0) return envelope;
    envelope.present = true;
    envelope.attack = seconds_of(voice, 0, peakStep);
    envelope.decay = seconds_of(voice, peakStep + 1, last);
    envelope.sustain = 100.0 * voice.dcaLevel[last] / envelope.peak;
    envelope.release = held ? seconds_of(voice, steps.sustain + 1, steps.end) : envelope.decay;
    return envelope;
}

} // namespace sonavel
