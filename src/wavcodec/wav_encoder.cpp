#include <sndfile.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export/wav_encoding.h"

namespace sonavel {

namespace {

constexpr int FramesPerWrite = 8192;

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

// libsndfile's messages live in the handle; a copy outlives its closing. They end in a full stop
// ("System error : No space left on device."), which the caller's sentence adds itself.
const char* kept(const char* failure) {
    static std::string copy;
    copy = failure;
    if (copy.ends_with('.')) copy.pop_back();
    return copy.c_str();
}

} // namespace

extern "C" __attribute__((visibility("default"))) const char*
sonavel_encode_wav(const WavEncoding* encoding) {
    SF_INFO info{};
    info.samplerate = encoding->rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SoundFile file(sf_open_fd(encoding->descriptor, SFM_WRITE, &info, SF_FALSE));
    if (!file.get()) return kept(sf_strerror(nullptr));
    // libsndfile's own instrument chunk has no place for the loop's fraction and keeps the pitch
    // fraction in whole cents; the chunk is therefore built by the caller and handed over as it is.
    SF_CHUNK_INFO chunkInfo{};
    std::copy_n("smpl", 4, chunkInfo.id);
    chunkInfo.id_size = 4;
    chunkInfo.datalen = static_cast<unsigned>(encoding->samplerChunkSize);
    chunkInfo.data = const_cast<uint8_t*>(encoding->samplerChunk);
    if (sf_set_chunk(file.get(), &chunkInfo) != SF_ERR_NO_ERROR)
        return kept(sf_strerror(file.get()));
    std::vector<int16_t> samples(FramesPerWrite);
    for (int64_t done = 0; done < encoding->frames;) {
        const int count =
            static_cast<int>(std::min<int64_t>(FramesPerWrite, encoding->frames - done));
        if (!encoding->read(encoding->context, done, count, samples.data()))
            return "cannot read the dump file's samples";
        if (sf_write_short(file.get(), samples.data(), count) != count)
            return kept(sf_strerror(file.get()));
        done += count;
    }
    if (file.close() != 0) return "cannot finish the file";
    return nullptr;
}

} // namespace sonavel
