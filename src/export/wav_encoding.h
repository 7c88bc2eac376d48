// The WAV encoder's interface. The encoder, which needs libsndfile and its codec libraries, lives
// in a module of its own (sonavel-wav.so) that the program loads on its first WAV file, so that
// every other command starts without those libraries. Test programs link it in directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sonavel {

// A mono 16-bit WAV file to write on descriptor: its rate, the bytes of its "smpl" chunk, and
// frames samples that read supplies piece by piece.
struct WavEncoding {
    int descriptor;
    int rate;
    const uint8_t* samplerChunk;
    size_t samplerChunkSize;
    int64_t frames;
    // Fills count samples from frame at into out; false when they cannot be read.
    bool (*read)(void* context, int64_t at, int count, int16_t* out);
    void* context;
};

inline constexpr const char* WavEncoderModule = "sonavel-wav.so";
inline constexpr const char* WavEncoderEntry = "sonavel_encode_wav";

// The encoder's entry: null when the file was written, else what went wrong (valid until its next
// call).
extern "C" const char* sonavel_encode_wav(const WavEncoding* encoding);

// Empty when the encoder can be used, else why not (its module cannot be loaded).
std::string wav_encoder_failure();

// Writes encoding through the encoder linked into the program, else through its module; an empty
// string on success, else what went wrong (also when the module cannot be loaded).
std::string encode_wav(const WavEncoding& encoding);

} // namespace sonavel
