// The transfers that carry the sample blocks: every block of a full dump, with the progress told
// and a way to stop between messages.
#include <algorithm>
#include <cstring>

#include "core/fz_protocol.h"
#include "core/fz_sampler_conduct.h"

namespace sonavel {

namespace {

// The longest dump a header's 16-bit length can count.
constexpr long LongestDump = 0xFFFF;

} // namespace

// The observer stopped the transfer: the sampler is told with closes CLOSE messages.
FzError FzProtocol::cancel(int closes) {
    observer.failed(FzError::Cancelled, 0);
    for (int i = 0; i < closes; ++i) send(messages.close);
    return FzError::Cancelled;
}

FzError FzProtocol::receive_whole_block(uint8_t* block) {
    for (int i = 0; i < FzMessagesPerBlock; ++i) {
        if (observer.cancel_requested()) return cancel(2);
        if (FzError error = receive_data_message(block + i * FzDataBytes); error != FzError::None)
            return error;
    }
    return FzError::None;
}

// The image and header get what the dump holds, also after a failure; a refused OPEN changes
// neither.
FzError FzProtocol::receive_sample_dump(ParameterImage& image, DumpFileHeader& header,
                                        FzSampleDump& dump, uint8_t kind, uint8_t banks,
                                        uint8_t voices, int sampleBlocks) {
    const FzSamplerConduct conduct = fz_sampler_conduct(banks, voices, sampleBlocks);
    const long total = long{conduct.parameterBlocks} + conduct.sampleBlocks;
    if (conduct.parameterBlocks > ImageBlockCount || total > LongestDump)
        return refuse_open(int(total));
    if (!dump.holds_part_of(kind, banks, voices, sampleBlocks) ||
        !observer.go_on_offered(dump.wholeBlocks, int(total)))
        dump.begin(kind, banks, voices, sampleBlocks);
    const FzError error = receive_sample_blocks(dump);
    image = dump.image;
    header = dump.header;
    std::memcpy(image.bytes + HeaderOffset, &header, sizeof header);
    return error;
}

// Blocks held from an earlier download of the same data come again, as the sampler always starts
// at its first block (see fz_sampler_conduct.h); each is checked against the one held, which a
// failure then leaves as it was. One that differs shows the data changed: what was held from there
// on is dropped and the blocks arriving now take its place.
FzError FzProtocol::receive_sample_blocks(FzSampleDump& dump) {
    const int total = dump.total_blocks();
    observer.transfer_started(total);
    observer.progress(0, total);
    int held = dump.wholeBlocks;
    uint8_t again[FzBlockBytes];
    for (int block = 0; block < total; ++block) {
        uint8_t* place = dump.block(block);
        const bool heldBefore = block < held;
        if (FzError error = receive_whole_block(heldBefore ? again : place); error != FzError::None)
            return error;
        if (heldBefore && !same_dump_block(block, place, again)) {
            held = dump.wholeBlocks = block;
            std::memcpy(place, again, FzBlockBytes);
        }
        dump.wholeBlocks = std::max(dump.wholeBlocks, block + 1);
        observer.progress(block + 1, total);
    }
    send(messages.ok); // acknowledges the last DATA message
    send(messages.close);
    send(messages.close);
    return FzError::None;
}

FzError FzProtocol::upload(const FzSampleDump& dump) {
    const int total = dump.total_blocks();
    observer.transfer_started(total);
    send_open(dump.header, uint16_t(dump.sample_blocks()));
    observer.progress(0, total);
    if (FzError error = answer_to_open(); error != FzError::None) return error;
    for (int block = 0; block < total; ++block) {
        for (int i = 0; i < FzMessagesPerBlock; ++i) {
            if (observer.cancel_requested()) return cancel(1);
            if (FzError error = send_data_message(dump.block(block) + i * FzDataBytes);
                error != FzError::None)
                return error;
        }
        observer.progress(block + 1, total);
    }
    send(messages.close);
    return FzError::None;
}

} // namespace sonavel
