// An SFZ amplitude envelope as the DCA envelope's steps: the reverse of the export's reading of
// them, on the same law of the rates (export/amp_envelope.h, docs/sfz-envelope.md).
#pragma once

#include "core/parameter_image.h"
#include "sounds/sfz_instrument_reader.h"

namespace sonavel {

// The rate (1-127) whose step moves distance levels in the time nearest to seconds; 127 for no
// time or no distance.
int8_t rate_for(double seconds, int distance);

// Sets the voice's DCA steps: an attack up to peak, a decay to the sustain level, held there, and
// a release to 0. An envelope that sustains at 0 and releases as it decays (as the export writes
// a one-shot's) is not held: attack and decay only.
void set_dca_envelope(VoiceRecord& voice, const SfzEnvelope& envelope, int peak);

} // namespace sonavel
