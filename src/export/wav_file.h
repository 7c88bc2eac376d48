// A voice's sound as a WAV file: mono, 16 bit, at the voice's rate, with a sampler chunk that
// holds the unity note, the pitch fraction, the sample period and the voice's loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/replacing_file.h"
#include "export/sample_pool.h"
#include "export/voice_sound.h"

namespace sonavel {

// The bytes of the "smpl" chunk after its id and size: 36 bytes of header and one loop record of
// 24 bytes when the sound has a loop, every field little-endian. The loop end is inclusive there.
std::vector<uint8_t> sampler_chunk(const VoiceSound& sound);

// Writes the sound's samples from pool to path (a temporary file renamed when complete); an
// existing file at path is replaced only with replace; watch, when given, is told of the temporary
// file. An empty string on success, else what went wrong.
std::string write_wav_file(const std::string& path, const VoiceSound& sound, SamplePool& pool,
                           bool replace, const TemporaryFileWatch* watch = nullptr);

} // namespace sonavel
