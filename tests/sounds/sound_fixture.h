// Builds run in the test program (the sound decoder linked in), the dumps they write read back,
// and small sound files written by libsndfile.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/dump_header.h"
#include "core/parameter_image.h"
#include "shell/program_run.h"
#include "sounds/build_command.h"

namespace sonavel {

struct BuildOutcome {
    int status = -1;
    std::string out, err;
};

// run_build_command with what it writes caught.
BuildOutcome run_build(const BuildRequest& request);

// A dump file read whole: its parameters and its samples.
struct ReadDump {
    bool read = false;
    DumpFileHeader header{};
    DumpLayout layout;
    ParameterImage image{};
    std::vector<int16_t> pool; // the sample blocks, from the first after the parameter blocks

    explicit ReadDump(const std::string& path);
    // The samples of a voice's wave.
    std::vector<int16_t> wave(const VoiceRecord& voice) const;
};

// A sound file of 16-bit samples interleaved over channels, written by libsndfile (a 16-bit WAV
// file unless format says otherwise); with a unity note its "smpl" chunk (libsndfile's instrument
// data: the loop's end exclusive there) holds it, the detune and the loop.
struct WavRecipe {
    int rate = 36000;
    int channels = 1;
    std::vector<int16_t> samples;
    int unityNote = -1; // -1: no instrument data
    int64_t loopStart = 0, loopEnd = 0;
    int detuneCents = 0;
    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
};
void write_test_wav(const std::string& path, const WavRecipe& recipe);

// A sine of period samples (amplitude 12000) over frames.
std::vector<int16_t> sine(int frames, double period);

} // namespace sonavel
