#include "export/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/file_target.h"
#include "export/output_file.h"
#include "export/wav_encoding.h"

namespace sonavel {

namespace {

void put_u32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

std::vector<uint8_t> sampler_chunk(const VoiceSound& sound) {
    std::vector<uint8_t> bytes;
    const bool looped = sound.loop.kind != LoopKind::None;
    put_u32(bytes, 0); // manufacturer
    put_u32(bytes, 0); // product
    put_u32(bytes, static_cast<uint32_t>(std::lround(1e9 / sound.rate)));
    put_u32(bytes, static_cast<uint32_t>(sound.unity.note));
    put_u32(bytes, sound.unity.fraction);
    put_u32(bytes, 0); // SMPTE format
    put_u32(bytes, 0); // SMPTE offset
    put_u32(bytes, looped ? 1 : 0);
    put_u32(bytes, 0); // sampler data
    if (looped) {
        put_u32(bytes, 0); // cue point
        put_u32(bytes, 0); // forward
        put_u32(bytes, static_cast<uint32_t>(sound.loop.start));
        put_u32(bytes, static_cast<uint32_t>(sound.loop.end - 1));
        put_u32(bytes, uint32_t{sound.loop.fine} << 24);
        put_u32(bytes, 0); // play for ever
    }
    return bytes;
}

std::string write_wav_file(const std::string& path, const VoiceSound& sound, SamplePool& pool,
                           bool replace, const TemporaryFileWatch* watch) {
    OutputFile output(watch);
    if (!output.create(folder_of(path))) return strerror(errno);
    const std::vector<uint8_t> chunk = sampler_chunk(sound);
    struct Source {
        const VoiceSound& sound;
        SamplePool& pool;
    } source{sound, pool};
    const WavEncoding encoding{output.descriptor(),
                               sound.rate,
                               chunk.data(),
                               chunk.size(),
                               sound.frames,
                               [](void* context, int64_t at, int count, int16_t* out) {
                                   Source& from = *static_cast<Source*>(context);
                                   return from.pool.read(from.sound.first + at, count, out);
                               },
                               &source};
    if (std::string failure = encode_wav(encoding); !failure.empty()) return failure;
    if (!output.commit(path, replace)) return strerror(errno);
    return "";
}

} // namespace sonavel
