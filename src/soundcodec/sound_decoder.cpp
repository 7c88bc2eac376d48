// The sound decoder on libsndfile and libsoxr, built as the module sonavel-sounds.so.
#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sounds/sound_decoding.h"

namespace sonavel {

namespace {

constexpr int FramesPerRead = 8192;

// The open libsndfile handle of one file, closed in every case.
class SoundFile {
  public:
    explicit SoundFile(const char* path) : file_(sf_open(path, SFM_READ, &info_)) {}
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    ~SoundFile() {
        if (file_) sf_close(file_);
    }
    SNDFILE* get() const { return file_; }
    const SF_INFO& info() const { return info_; }

  private:
    SF_INFO info_{};
    SNDFILE* file_;
};

// libsndfile's and libsoxr's messages live in their handles; a copy outlives them.
const char* kept(const std::string& failure) {
    static std::string copy;
    copy = failure;
    return copy.c_str();
}

void read_sampler_chunk(SNDFILE* file, SoundProbe* probe) {
    SF_CHUNK_INFO chunk{};
    std::copy_n("smpl", 4, chunk.id);
    chunk.id_size = 4;
    SF_CHUNK_ITERATOR* iterator = sf_get_chunk_iterator(file, &chunk);
    if (!iterator) return;
    SF_CHUNK_INFO found{};
    if (sf_get_chunk_size(iterator, &found) != SF_ERR_NO_ERROR || found.datalen == 0) return;
    std::vector<uint8_t> bytes(found.datalen);
    found.data = bytes.data();
    if (sf_get_chunk_data(iterator, &found) != SF_ERR_NO_ERROR) return;
    probe->samplerChunkSize = std::min(bytes.size(), SamplerChunkKept);
    std::copy_n(bytes.begin(), probe->samplerChunkSize, probe->samplerChunk);
}

void read_instrument(SNDFILE* file, SoundProbe* probe) {
    SF_INSTRUMENT instrument{};
    if (!sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument)) return;
    probe->instrumentFound = true;
    probe->baseNote = static_cast<unsigned char>(instrument.basenote); // past 127: no note
    probe->detuneCents = instrument.detune; // NOLINT(bugprone-signed-char-misuse): signed cents
    probe->loopCount = instrument.loop_count;
    probe->loopMode = instrument.loops[0].mode;
    probe->loopStart = instrument.loops[0].start;
    probe->loopEnd = instrument.loops[0].end;
}

const char* probe_sound(const char* path, SoundProbe* probe) {
    *probe = {};
    SoundFile file(path);
    if (!file.get()) return kept(sf_strerror(nullptr));
    probe->rate = file.info().samplerate;
    probe->channels = file.info().channels;
    probe->frames = file.info().frames;
    read_sampler_chunk(file.get(), probe);
    if (probe->samplerChunkSize == 0) read_instrument(file.get(), probe);
    return nullptr;
}

// A sample as libsndfile reads it as a double (integer data divided by its full scale, which is
// exact; floating point data as it is) at 32 bits, held to their range. Reading as integers
// would truncate floating point data to 0, 1 and -1.
int32_t to_32_bits(double sample, int64_t* clipped) {
    if (std::isnan(sample)) return 0;
    if (sample < -1.0 || sample > 1.0) ++*clipped;
    const double scaled = std::clamp(sample, -1.0, 1.0) * 2147483648.0;
    return static_cast<int32_t>(std::min<long long>(std::llround(scaled), INT32_MAX));
}

// The mean of a frame's channels at 32 bits, rounded to the nearest 32-bit sample.
int32_t mixed(const double* frame, int channels, int64_t* clipped) {
    int64_t sum = 0;
    for (int c = 0; c < channels; c++) sum += to_32_bits(frame[c], clipped);
    if (channels == 1) return static_cast<int32_t>(sum);
    const int64_t twice = 2 * sum + channels;
    return static_cast<int32_t>((twice >= 0 ? twice : twice - 2 * channels + 1) / (2 * channels));
}

// A 32-bit sample as a 16-bit one, rounded to the nearest and held to the 16-bit range.
int16_t to_16_bits(int32_t sample) {
    const int64_t rounded = (int64_t{sample} + 0x8000) >> 16;
    return static_cast<int16_t>(std::clamp<int64_t>(rounded, INT16_MIN, INT16_MAX));
}

// Reads the file in pieces and hands each one on as mono 32-bit samples; false when a read fails.
template <typename Take>
bool read_mono(const SoundFile& file, int64_t* clipped, Take take) {
    const int channels = file.info().channels;
    std::vector<double> frames(size_t(FramesPerRead) * channels);
    std::vector<int32_t> mono(FramesPerRead);
    for (;;) {
        const sf_count_t got = sf_readf_double(file.get(), frames.data(), FramesPerRead);
        if (got < 0) return false;
        if (got == 0) return sf_error(file.get()) == SF_ERR_NO_ERROR;
        for (sf_count_t i = 0; i < got; i++)
            mono[i] = mixed(&frames[i * channels], channels, clipped);
        if (!take(mono.data(), size_t(got))) return true;
    }
}

const char* decode_same_rate(const SoundFile& file, const SoundDecoding& decoding) {
    int64_t done = 0;
    const bool read = read_mono(file, decoding.clipped, [&](const int32_t* mono, size_t count) {
        for (size_t i = 0; i < count && done < decoding.frames; i++)
            decoding.out[done++] = to_16_bits(mono[i]);
        return done < decoding.frames;
    });
    if (!read) return kept(sf_strerror(file.get()));
    std::fill(decoding.out + done, decoding.out + decoding.frames, 0);
    return nullptr;
}

// The resampler, deleted in every case.
class Resampler {
  public:
    Resampler(double from, double to) {
        // 32-bit samples in, 16-bit samples out, rounded without dither so that a build is the
        // same every time.
        soxr_io_spec_t io = soxr_io_spec(SOXR_INT32_I, SOXR_INT16_I);
        io.flags |= SOXR_NO_DITHER;
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_ = soxr_create(from, to, 1, &error_, &io, &quality, nullptr);
    }
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    ~Resampler() { soxr_delete(soxr_); }
    soxr_t get() const { return soxr_; }
    soxr_error_t error() const { return error_; }

  private:
    soxr_error_t error_ = nullptr;
    soxr_t soxr_ = nullptr;
};

const char* decode_resampled(const SoundFile& file, const SoundDecoding& decoding) {
    Resampler resampler(file.info().samplerate, decoding.rate);
    if (resampler.error()) return kept(resampler.error());
    int64_t done = 0;
    soxr_error_t failure = nullptr;
    // Feeds count samples (null: the end, which flushes what the resampler holds) and takes what
    // comes out; false once the output is full, on a failure, or when the resampler stalls.
    auto feed = [&](const int32_t* mono, size_t count) {
        for (size_t used = 0;;) {
            size_t taken = 0, made = 0;
            failure =
                soxr_process(resampler.get(), mono ? mono + used : nullptr, mono ? count - used : 0,
                             &taken, decoding.out + done, size_t(decoding.frames - done), &made);
            used += taken;
            done += int64_t(made);
            if (failure || done == decoding.frames) return false;
            if (mono ? used == count : made == 0) return true;
            if (taken == 0 && made == 0) return false;
        }
    };
    if (!read_mono(file, decoding.clipped, feed)) return kept(sf_strerror(file.get()));
    if (!failure && done < decoding.frames) feed(nullptr, 0);
    if (failure) return kept(failure);
    *decoding.clipped += int64_t(*soxr_num_clips(resampler.get()));
    std::fill(decoding.out + done, decoding.out + decoding.frames, 0);
    return nullptr;
}

const char* decode_sound(const SoundDecoding* decoding) {
    *decoding->clipped = 0;
    SoundFile file(decoding->path);
    if (!file.get()) return kept(sf_strerror(nullptr));
    if (file.info().samplerate == decoding->rate) return decode_same_rate(file, *decoding);
    return decode_resampled(file, *decoding);
}

// The extensions of libsndfile's major formats, and "aif" beside its "aiff".
std::string format_extensions() {
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    std::string extensions;
    for (int i = 0; i < count; i++) {
        SF_FORMAT_INFO format{};
        format.format = i;
        if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof format) != 0) continue;
        const std::string extension = std::string(format.extension) + " ";
        if (extensions.find(" " + extension) == std::string::npos &&
            !extensions.starts_with(extension))
            extensions += extension;
    }
    if (extensions.find("aiff ") != std::string::npos) extensions += "aif ";
    return extensions;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const SoundCodec* sonavel_sound_codec() {
    static const std::string extensions = format_extensions();
    static const SoundCodec codec{probe_sound, decode_sound, extensions.c_str()};
    return &codec;
}

} // namespace sonavel
