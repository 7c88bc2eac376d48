#include "export/sample_pool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/parameter_image.h"

namespace sonavel {

namespace {
constexpr int SampleBytes = 2;
}

SamplePool::~SamplePool() {
    if (file_) fclose(file_); // NOLINT(bugprone-unused-return-value): read only: nothing to report
}

bool SamplePool::open(const std::string& path, int firstBlock, int announcedBlocks) {
    file_ = fopen(path.c_str(), "rb");
    struct stat status;
    if (!file_ || fstat(fileno(file_), &status) != 0) return false;
    measure(status.st_size, firstBlock, announcedBlocks);
    return true;
}

void SamplePool::open_bytes(const std::vector<uint8_t>& bytes, int firstBlock,
                            int announcedBlocks) {
    bytes_ = &bytes;
    measure(int64_t(bytes.size()), firstBlock, announcedBlocks);
}

void SamplePool::measure(int64_t size, int firstBlock, int announcedBlocks) {
    firstByte_ = long{firstBlock} * ImageBlockSize;
    announced_ = int64_t{std::max(announcedBlocks, 0)} * ImageBlockSize / SampleBytes;
    present_ = std::clamp<int64_t>((size - firstByte_) / SampleBytes, 0, announced_);
}

bool SamplePool::read(int64_t first, int count, int16_t* out) {
    const int64_t held = std::clamp<int64_t>(present_ - first, 0, count);
    std::fill(out + held, out + count, int16_t{0});
    if (held == 0) return true;
    const long from = firstByte_ + long(first * SampleBytes);
    std::vector<uint8_t> bytes(held * SampleBytes);
    if (bytes_)
        std::copy_n(bytes_->begin() + from, bytes.size(), bytes.begin());
    else if (fseek(file_, from, SEEK_SET) != 0 ||
             fread(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return false;
    for (int64_t i = 0; i < held; i++)
        out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return true;
}

} // namespace sonavel
