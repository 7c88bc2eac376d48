// The sound decoder's interface. The decoder, which needs libsndfile with its codec libraries and
// the resampler (libsoxr), lives in a module of its own (sonavel-sounds.so) that --build loads for
// its first source, so that no other command starts with those libraries. Test programs link it in
// directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sonavel {

// The bytes of a "smpl" chunk that are read: its header and its first loop.
constexpr size_t SamplerChunkKept = 60;

// What a sound file holds, read from its headers.
struct SoundProbe {
    int rate;
    int channels;
    int64_t frames;
    // The "smpl" chunk of a WAV file after its id and size, up to SamplerChunkKept bytes;
    // samplerChunkSize is 0 when there is none.
    uint8_t samplerChunk[SamplerChunkKept];
    size_t samplerChunkSize;
    // libsndfile's instrument data where there is no such chunk (an AIFF file's INST and MARK
    // chunks): the base note, the detune in cents and the first loop, its end exclusive.
    bool instrumentFound;
    int baseNote;
    int detuneCents;
    int loopCount;
    int loopMode; // libsndfile's SF_LOOP_ values: 800 none, 801 forward, 802 backward, 803
                  // alternating
    uint32_t loopStart, loopEnd;
};

// A sound file decoded as mono 16-bit samples at rate: its channels mixed (their mean), resampled
// when rate is not the file's own. frames samples are delivered into out, as many as the file's
// frames come to at rate, rounded to the nearest. clipped counts the samples held at full scale:
// floating point ones beyond it, and those the resampler's ripple would take past it.
struct SoundDecoding {
    const char* path;
    int rate;
    int64_t frames;
    int16_t* out;
    int64_t* clipped;
};

struct SoundCodec {
    // Null on success, else what went wrong (valid until the next call).
    const char* (*probe)(const char* path, SoundProbe* probe);
    const char* (*decode)(const SoundDecoding* decoding);
    // The file name extensions of the formats the decoder reads, lower case, each followed by a
    // blank.
    const char* extensions;
};

inline constexpr const char* SoundCodecModule = "sonavel-sounds.so";
inline constexpr const char* SoundCodecEntry = "sonavel_sound_codec";

// The decoder's entry.
extern "C" const SoundCodec* sonavel_sound_codec();

// The decoder linked into the program, else the one of its module; null with failure set when the
// module cannot be loaded.
const SoundCodec* sound_codec(std::string* failure);

} // namespace sonavel
