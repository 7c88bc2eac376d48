// What of a voice goes into its WAV file: which samples of the pool, at which rate, the loop that
// plays while it sounds and the note that plays it at its recorded pitch.
#pragma once

#include <cstdint>

#include "core/parameter_image.h"

namespace sonavel {

enum class LoopKind { None, Sustain, End };

// One loop relative to the wave start, its end exclusive.
struct SoundLoop {
    LoopKind kind = LoopKind::None;
    int number = 0; // 0-based loop of the voice
    int64_t start = 0, end = 0;
    uint8_t fine = 0; // 1/256 sample after start
};

// What a loop number of a voice (its sustain loop or its loop end loop) names.
enum class LoopCheck {
    Usable,      // a loop that runs forward inside the wave
    Unset,       // 8: no loop
    Skipped,     // its end is marked SKIP: the sampler does not play it
    Empty,       // its start and end are the same address: nothing to repeat
    NotALoop,    // a number past 8
    Backwards,   // its end lies before its start
    OutsideWave, // it starts before the wave or ends after it
};

LoopCheck check_loop(const VoiceRecord& voice, int number);

// True for the checks that mean damaged data, which the export names.
bool loop_damaged(LoopCheck check);

// The one loop an exported voice keeps: the sustain loop when it is usable, else the loop end
// loop when it is, else none.
SoundLoop chosen_loop(const VoiceRecord& voice);

// The rate of a rate code in Hz; 0 for a code the sampler does not have.
int sample_rate(int rateCode);

// A pitch in 1/256 semitone as a MIDI note and the fraction of a semitone above it, in 1/2^32.
struct UnityPitch {
    int note;
    uint32_t fraction;
};

// The note at which the voice sounds at its recorded pitch when the sampler plays it from
// originalKey: the sampler raises the sound by the pitch correction, so the recorded pitch lies
// that far below the original key. Held to MIDI notes 0-127.
UnityPitch unity_pitch(int originalKey, int pitchCorrection);

enum class SoundProblem { None, NoSound, UnknownRate, EmptyWave, OutsidePool };

struct VoiceSound {
    int rate = 0;
    int64_t first = 0;  // pool sample of the wave start, after the rebase
    int64_t frames = 0; // wave end minus wave start
    SoundLoop loop;
    UnityPitch unity{};
    bool reversed = false;
};

// The sound of voice with its addresses lowered by rebase, in a pool of poolSamples samples.
SoundProblem voice_sound(const VoiceRecord& voice, int originalKey, int64_t rebase,
                         int64_t poolSamples, VoiceSound* sound);

} // namespace sonavel
