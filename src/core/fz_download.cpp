// The sampler's parameter data into the image: REQUEST, the sampler's OPEN, then its blocks.
#include <cstring>

#include "core/fz_protocol.h"

namespace sonavel {

namespace {

constexpr int OpenPolls = 10;

// A whole OPEN as the interface hands it over: the mark, 16 bytes, F7 last.
constexpr int WholeOpenReplyLength = 17;

// The header a loaded file of this data would carry; bytes 9 and 14 are left as they were.
void fill_download_header(DumpFileHeader& header, uint8_t kind, uint8_t banks, uint8_t voices,
                          int blocks) {
    header.magic1 = DumpMagic1;
    header.magic2 = DumpMagic2;
    header.version = DumpVersion;
    header.kind = kind;
    header.bankCount = banks;
    header.voiceCount = voices;
    header.lengthBlocks = uint16_t(blocks);
    header.openCount = 0;
}

} // namespace

// Other replies, ERR among them, are passed over.
bool FzProtocol::wait_for_open() {
    for (int poll = 0; poll < OpenPolls; ++poll)
        if (poll_reply() == FzOpen) return true;
    return false;
}

// The word of the OPEN's bytes 9-12, four nibbles low first: the sample blocks the sampler
// sends after its parameter blocks. 0 for an OPEN cut short or with a byte there that is no nibble,
// which then downloads the parameters as ever.
int FzProtocol::open_word() const {
    if (replyLength != WholeOpenReplyLength || reply[WholeOpenReplyLength - 1] != 0xF7) return 0;
    int word = 0;
    for (int i = 3; i >= 0; --i) {
        const uint8_t nibble = reply[MidiInNibbleIndex + 3 + i];
        if (nibble > 0x0F) return 0;
        word = word << 4 | nibble;
    }
    return word;
}

// Blocks past what holds them would overwrite whatever lies behind: refused before storing any,
// and the sampler told that the transfer is off.
FzError FzProtocol::refuse_open(int blocks) {
    fail(FzError::TooManyBlocks, blocks);
    send(messages.close);
    send(messages.close);
    return FzError::TooManyBlocks;
}

FzError FzProtocol::download(ParameterImage& image, DumpFileHeader& header, FzSampleDump* dump) {
    messages.set_request(FullDump, false);
    send(messages.request);
    if (!wait_for_open()) return fail(FzError::NoOpen);

    const uint8_t kind = reply[MidiInNibbleIndex];
    const uint8_t banks = reply[MidiInNibbleIndex + 1];
    const uint8_t voices = reply[MidiInNibbleIndex + 2];
    const int sampleBlocks = open_word();
    int remaining = fz_transfer_blocks(banks, voices);
    observer.open_received(remaining);
    if (dump && sampleBlocks > 0 && observer.sample_blocks_offered(sampleBlocks))
        return receive_sample_dump(image, header, *dump, kind, banks, voices, sampleBlocks);
    if (remaining > ImageBlockCount) return refuse_open(remaining);

    observer.transfer_started(remaining);
    fill_download_header(header, kind, banks, voices, remaining);
    const int total = remaining;
    observer.blocks_remaining(remaining);
    observer.progress(0, total);
    for (int block = 0; remaining != 0; ++block, --remaining) {
        if (FzError error = receive_block(image.bytes + block * FzBlockBytes);
            error != FzError::None)
            return error;
        observer.blocks_remaining(remaining);
        observer.progress(block + 1, total);
    }
    std::memcpy(image.bytes + HeaderOffset, &header, sizeof header);
    send(messages.ok); // acknowledges the last DATA message
    send(messages.close);
    send(messages.close);
    return FzError::None;
}

} // namespace sonavel
