#include "data/sample_blocks.h"

#include <algorithm>
#include <cstring>

#include "core/fz_sample_dump.h"
#include "core/fz_sampler_conduct.h"
#include "core/parameter_image.h"
#include "data/disk_dump.h"
#include "data/downloaded_dump.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "session/shell_state.h"

namespace sonavel {

namespace {

constexpr int WordOffset = HeaderOffset + 12;

int first_sample_byte() {
    return fz_sampler_conduct(dumpHeader.bankCount, dumpHeader.voiceCount, 0).parameterBlocks *
           ImageBlockSize;
}

} // namespace

int counted_data_sample_blocks() {
    if (dumpHeader.kind != FullDump) return 0;
    if (shellState.downloadRequested) return heldDownloadShown ? heldDownload.sample_blocks() : 0;
    return counted_sample_blocks(dumpHeader);
}

int held_data_sample_blocks() {
    const int counted = counted_data_sample_blocks();
    if (shellState.downloadRequested)
        return std::max(0, heldDownload.wholeBlocks - heldDownload.parameterBlocks);
    if (diskDump.active)
        return std::clamp(int(diskDump.content.size() - first_sample_byte()) / ImageBlockSize, 0,
                          counted);
    return std::clamp(int(loaded_samples().blocks.size() / ImageBlockSize), 0, counted);
}

uint16_t data_sample_word() {
    uint16_t word;
    std::memcpy(&word, parameterImage.bytes + WordOffset, sizeof word);
    return word;
}

bool read_data_sample_blocks(std::vector<uint8_t>* blocks) {
    const size_t size = size_t(held_data_sample_blocks()) * ImageBlockSize;
    if (shellState.downloadRequested) {
        blocks->assign(heldDownload.samples.begin(), heldDownload.samples.begin() + size);
    } else if (diskDump.active) {
        const auto first = diskDump.content.begin() + first_sample_byte();
        blocks->assign(first, first + size);
    } else {
        if (loaded_samples().incomplete) return false;
        blocks->assign(loaded_samples().blocks.begin(), loaded_samples().blocks.begin() + size);
    }
    return true;
}

} // namespace sonavel
