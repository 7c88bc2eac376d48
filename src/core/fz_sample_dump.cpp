#include "core/fz_sample_dump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/fz_sampler_conduct.h"

namespace sonavel {

namespace {

constexpr int HeaderEnd = HeaderOffset + int(sizeof(DumpFileHeader));

// The parameter blocks a full dump of this header holds, as the sampler sends them.
int full_parameter_blocks(const DumpFileHeader& header) {
    return fz_sampler_conduct(header.bankCount, header.voiceCount, 0).parameterBlocks;
}

} // namespace

uint8_t* FzSampleDump::block(int index) {
    return index < parameterBlocks
               ? image.bytes + size_t(index) * ImageBlockSize
               : samples.data() + size_t(index - parameterBlocks) * ImageBlockSize;
}

const uint8_t* FzSampleDump::block(int index) const {
    return const_cast<FzSampleDump*>(this)->block(index);
}

void FzSampleDump::begin(uint8_t kind, uint8_t banks, uint8_t voices, int sampleBlocks) {
    clear_parameter_image(image);
    parameterBlocks = fz_sampler_conduct(banks, voices, sampleBlocks).parameterBlocks;
    samples.assign(size_t(sampleBlocks) * ImageBlockSize, 0);
    wholeBlocks = 0;
    header = DumpFileHeader{DumpMagic1,
                            DumpMagic2,
                            DumpVersion,
                            kind,
                            banks,
                            voices,
                            0,
                            uint16_t(parameterBlocks + sampleBlocks),
                            uint16_t(sampleBlocks),
                            0};
}

bool FzSampleDump::holds_part_of(uint8_t kind, uint8_t banks, uint8_t voices,
                                 int sampleBlocks) const {
    return wholeBlocks > 0 && !complete() && header.kind == kind && header.bankCount == banks &&
           header.voiceCount == voices && sample_blocks() == sampleBlocks;
}

bool same_dump_block(int index, const uint8_t* held, const uint8_t* arrived) {
    if (index != 0) return std::memcmp(held, arrived, ImageBlockSize) == 0;
    return std::memcmp(held, arrived, HeaderOffset) == 0 &&
           std::memcmp(held + HeaderEnd, arrived + HeaderEnd, ImageBlockSize - HeaderEnd) == 0;
}

int counted_sample_blocks(const DumpFileHeader& header) {
    return sample_blocks(header, full_parameter_blocks(header));
}

SampleUploadRefusal sample_upload_refusal(const DumpFileHeader& header, uint16_t word,
                                          int heldSampleBlocks) {
    if (header.kind != FullDump) return SampleUploadRefusal::NotFull;
    const int counted = counted_sample_blocks(header);
    if (word != counted) return SampleUploadRefusal::WordDisagrees;
    if (heldSampleBlocks < counted) return SampleUploadRefusal::SamplesMissing;
    return SampleUploadRefusal::None;
}

// The writer makes the header's length count the blocks it writes; a dump cut short keeps the
// length of the whole, so that it loads with the notice of its missing blocks and can be gone on
// from. It is made in memory, its length put back, and then written.
DumpWriteResult write_sample_dump_bytes(const FzSampleDump& dump, const ParameterImage& image,
                                        std::vector<uint8_t>& bytes,
                                        const DumpWriteProgress& progress) {
    ParameterImage headed = image;
    std::memcpy(headed.bytes + HeaderOffset, &dump.header, sizeof dump.header);
    const int written = std::min(dump.wholeBlocks, dump.total_blocks());
    const size_t sampleBytes = size_t(std::max(0, written - dump.parameterBlocks)) * ImageBlockSize;
    std::vector<SampleSource> samples;
    if (sampleBytes > 0) samples.push_back(held_bytes({dump.samples.data(), sampleBytes}));
    const DumpToWrite write{headed, std::min(written, dump.parameterBlocks), samples};
    if (DumpWriteResult result = write_dump_bytes(write, bytes, progress);
        result.error != DumpWriteError::None)
        return result;
    std::memcpy(bytes.data() + HeaderOffset, &dump.header, sizeof dump.header);
    return {};
}

DumpWriteResult write_sample_dump(const FzSampleDump& dump, const ParameterImage& image,
                                  const std::string& path, const TemporaryFileWatch* watch,
                                  const DumpWriteProgress& progress) {
    std::vector<uint8_t> bytes;
    if (DumpWriteResult result = write_sample_dump_bytes(dump, image, bytes, progress);
        result.error != DumpWriteError::None)
        return result;
    return write_synced_file(path, bytes, watch);
}

std::vector<uint8_t> read_file_blocks(const std::string& path, int firstBlock, int count) {
    std::vector<uint8_t> bytes(size_t(std::max(count, 0)) * ImageBlockSize);
    FILE* file = std::fopen(path.c_str(), "rb");
    size_t got = 0;
    if (file && std::fseek(file, long(firstBlock) * ImageBlockSize, SEEK_SET) == 0)
        got = std::fread(bytes.data(), 1, bytes.size(), file);
    if (file)
        std::fclose(file); // NOLINT(bugprone-unused-return-value): read only: nothing to report
    bytes.resize(got - got % ImageBlockSize);
    return bytes;
}

bool read_sample_dump(const std::string& path, FzSampleDump& dump) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    const std::vector<uint8_t> bytes = read_file_blocks(
        path, 0, error ? 0 : int(std::min<uintmax_t>(size / ImageBlockSize, 0xFFFF)));
    dump = FzSampleDump{};
    if (bytes.size() < size_t(ImageBlockSize)) return false;
    DumpFileHeader header;
    std::memcpy(&header, bytes.data() + HeaderOffset, sizeof header);
    if (header.magic1 != DumpMagic1 || header.magic2 != DumpMagic2 ||
        header.version != DumpVersion || header.kind != FullDump || header.openCount == 0 ||
        counted_sample_blocks(header) != header.openCount ||
        full_parameter_blocks(header) > ImageBlockCount)
        return false;
    dump.begin(header.kind, header.bankCount, header.voiceCount, header.openCount);
    dump.header = header;
    dump.wholeBlocks = std::min(int(bytes.size() / ImageBlockSize), dump.total_blocks());
    for (int block = 0; block < dump.wholeBlocks; ++block)
        std::memcpy(dump.block(block), bytes.data() + size_t(block) * ImageBlockSize,
                    ImageBlockSize);
    return true;
}

} // namespace sonavel
