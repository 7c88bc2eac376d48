// The image back to the sampler: REQUEST, a pause, OPEN, then the blocks the header counts.
#include <algorithm>

#include "core/fz_protocol.h"

namespace sonavel {

namespace {

constexpr int OkPolls = 10;

// The upload sends its length less one block, from block 0 on.
constexpr int LongestUpload = ImageBlockCount + 1;

} // namespace

// After the sampler's OK: the blocks, then CLOSE.
FzError FzProtocol::send_blocks(const ParameterImage& image, int length) {
    const int total = length - 1;
    observer.progress(0, total);
    for (int block = 0;; ++block) {
        if (--length == 0) {
            send(messages.close);
            return FzError::None;
        }
        observer.blocks_remaining(length);
        if (FzError error = send_block(image.bytes + block * FzBlockBytes); error != FzError::None)
            return error;
        observer.progress(block + 1, total);
    }
}

// REQUEST, the pause, then the OPEN of the header's kind and counts, announcing word.
void FzProtocol::send_open(const DumpFileHeader& header, uint16_t word) {
    FzMessage& open = messages.open;
    messages.set_request(header.kind, true);
    open.bytes[FzFieldIndex] = header.kind;
    open.bytes[FzFieldIndex + 7] = 0x7F;
    open.bytes[FzFieldIndex + 8] = 0x7F;
    send(messages.request);
    open.bytes[FzFieldIndex + 1] = header.bankCount;
    open.bytes[FzFieldIndex + 2] = header.voiceCount;
    for (int i = 0; i < 4; ++i) open.bytes[FzFieldIndex + 3 + i] = uint8_t(word >> (4 * i) & 0x0F);
    observer.wait_seconds(1);
    send(open);
}

// None once the sampler's OK came.
FzError FzProtocol::answer_to_open() {
    for (int poll = 0; poll < OkPolls; ++poll) {
        const uint8_t command = poll_reply();
        if (command == FzOk) return FzError::None;
        if (command == FzErr) return fail(FzError::OpenRejected);
    }
    return fail(FzError::NoReply);
}

FzError FzProtocol::upload(const ParameterImage& image, const DumpFileHeader& header,
                           int imageBlocks) {
    // The header of a full dump file counts its sample blocks too, which stay in the file: the
    // upload sends parameter blocks only, never more than the image holds.
    const int length = std::min({int{header.lengthBlocks}, imageBlocks + 1, LongestUpload});
    if (length < 1) return fail(FzError::LengthOutOfRange, length);
    observer.transfer_started(length);
    send_open(header, header.openCount);
    observer.blocks_remaining(length);
    if (FzError error = answer_to_open(); error != FzError::None) return error;
    return send_blocks(image, length);
}

} // namespace sonavel
