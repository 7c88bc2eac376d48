// The plan of a build: the sample files to decode, the voices that play stretches of them and the
// banks whose areas play the voices, made from the sources (audio files, folders of them, SFZ
// instruments) before anything is decoded or written, with what is noted and what is left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sounds/sfz_instrument_reader.h"
#include "sounds/sound_decoding.h"
#include "sounds/sound_marks.h"

namespace sonavel {

struct BuildSettings {
    std::optional<int> rate; // Hz (36000, 18000, 9000); none: a file's own when the sampler has it
    int key = 60;            // the first key of a folder, the key of a file without its own
    int64_t memorySamples = 1 << 20;
};

// One sound file, decoded once however many voices play it.
struct SampleFile {
    std::string path;
    SoundProbe probe{};
    SoundMarks marks;
    int rate = 0;       // the rate it is built at
    int64_t frames = 0; // at that rate
    std::vector<int16_t> samples;
};

enum class BuiltLoop { None, Sustain, End };

// What a voice plays: everything two regions must share to share a voice.
struct VoiceSound {
    int sample = 0;                               // index into the plan's samples
    int64_t generatorStart = 0, generatorEnd = 0; // frames of the sample at its built rate
    BuiltLoop loop = BuiltLoop::None;
    int64_t loopStart = 0, loopEnd = 0; // the end exclusive
    uint8_t loopFine = 0;
    int pitch = 0; // 1/256 semitone
    bool reverse = false;
    std::optional<SfzEnvelope> envelope;
    int peak = 255; // the envelope's highest level

    bool operator==(const VoiceSound&) const = default;
};

struct VoicePlan {
    VoiceSound sound;
    std::string name;
    int lowKey = 0, highKey = 127, originalKey = 60; // the first area's
};

struct AreaPlan {
    int voice = 0; // index into the plan's voices
    int lowKey = 0, highKey = 127, originalKey = 60;
    int lowVelocity = 1, highVelocity = 127;
    int channel = 0; // 0-based
    uint8_t outputMask = 0;
    int volume = 127;
};

struct BankPlan {
    std::string name;
    std::string source; // as named on the command line
    std::vector<AreaPlan> areas;
    bool loneFile = false; // the bank of one audio file named by itself
};

struct BuildPlan {
    std::vector<SampleFile> samples;
    std::vector<VoicePlan> voices;
    std::vector<BankPlan> banks;
    std::optional<int> bendRange; // 1/8 semitone, from an instrument's bend_up
    std::vector<std::string> notes;
    std::vector<std::string> skipped; // each source left out, with why
};

// The plan of sources read through codec. Each SFZ file is a bank, each folder a bank of its audio
// files in name order, the audio files named directly together one bank named looseName. A bank
// of one audio file plays it over the whole keyboard; in a bank of several each plays one key, its
// own (its unity note, or a note in its name) or else the next one upward from settings.key.
BuildPlan plan_build(const std::vector<std::string>& sources, const BuildSettings& settings,
                     const SoundCodec& codec, const std::string& looseName);

// The wave memory the plan's samples take, in samples.
int64_t planned_samples(const BuildPlan& plan);

// Takes out the samples marked gone, the voices that play them, the areas that play those voices
// and the banks left without areas.
void drop_samples(BuildPlan& plan, const std::vector<bool>& gone);

} // namespace sonavel
