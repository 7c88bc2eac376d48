// The DCA envelope of a voice as the attack, decay, sustain and release of an SFZ player's
// amplitude envelope, and the conversion of the sampler's envelope rates into times that it rests
// on.
#pragma once

#include "core/parameter_image.h"

namespace sonavel {

// Seconds an envelope step of rate (its bits 0-6) takes to move over the whole level range, 0 to
// 255; a step moves its distance in that proportion. Rate 0 does not move at all: infinity.
double full_swing_seconds(int rate);

struct AmpEnvelope {
    // False when the voice has no DCA steps (its end step is negative) or none of them rises above
    // level 0 (envelope data never set): the voice is then written as at full level throughout.
    bool present = false;
    double attack = 0, decay = 0, release = 0; // seconds
    double sustain = 0;                        // percent of the peak
    int peak = 0; // the highest level reached before the release, 0-255
};

// The steps up to the sustain step become attack (up to the first step at the peak) and decay,
// the sustain step's level the sustain, the steps after it up to the end step the release. An
// envelope without a sustain step it reaches is not held: its steps after the peak are the decay,
// down to the end step's level as the sustain, and they also make the release, as the sampler
// lets them run when the key goes up.
AmpEnvelope amp_envelope(const VoiceRecord& voice);

} // namespace sonavel
