#include "export/wav_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "export/output_file.h"

namespace {

constexpr int FramesPerWrite = 8192;

void put_u32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The open libsndfile handle of one WAV file, closed in every case.
class SoundFile {
  public:
    explicit SoundFile(SNDFILE* file) : file_(file) {}
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    ~SoundFile() { close(); }
    SNDFILE* get() const { return file_; }
    // libsndfile's last word on the file; 0 when it was written.
    int close() {
        const int error = file_ ? sf_close(file_) : 0;
        file_ = nullptr;
        return error;
    }

  private:
    SNDFILE* file_;
};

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
                           bool replace) {
    OutputFile output;
    if (!output.create(folder_of(path))) return strerror(errno);
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SoundFile file(sf_open_fd(output.descriptor(), SFM_WRITE, &info, SF_FALSE));
    if (!file.get()) return sf_strerror(nullptr);
    // libsndfile's own instrument chunk has no place for the loop's fraction and keeps the pitch
    // fraction in whole cents; the chunk is therefore built here and handed over as it is.
    std::vector<uint8_t> chunk = sampler_chunk(sound);
    SF_CHUNK_INFO chunkInfo{};
    memcpy(chunkInfo.id, "smpl", 4);
    chunkInfo.id_size = 4;
    chunkInfo.datalen = static_cast<unsigned>(chunk.size());
    chunkInfo.data = chunk.data();
    if (sf_set_chunk(file.get(), &chunkInfo) != SF_ERR_NO_ERROR) return sf_strerror(file.get());
    std::vector<int16_t> samples(FramesPerWrite);
    for (int64_t done = 0; done < sound.frames;) {
        const int count = static_cast<int>(std::min<int64_t>(FramesPerWrite, sound.frames - done));
        if (!pool.read(sound.first + done, count, samples.data()))
            return "cannot read the dump file's samples";
        if (sf_write_short(file.get(), samples.data(), count) != count)
            return sf_strerror(file.get());
        done += count;
    }
    if (file.close() != 0) return "cannot finish the file";
    if (!output.commit(path, replace)) return strerror(errno);
    return "";
}
