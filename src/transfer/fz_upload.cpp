// The image back to the sampler: REQUEST, a pause, OPEN, then the blocks the header counts.
#include <algorithm>
#include <cstdio>

#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "shell/view_state.h"
#include "transfer/fz_transfer.h"
#include "transfer/transfer_failure.h"
#include "transfer/transfer_progress.h"

namespace {

constexpr int OkPolls = 10;
constexpr const char* UploadCounterFormat = " %d (%ld bytes) %d%%";

// The upload sends the header's length less one block, from block 0 on.
constexpr int LongestUpload = ImageBlockCount + 1;

void prepare_request_and_open() {
    fz_set_request(dumpHeader.kind, true);
    fzOpen.bytes[FzFieldIndex] = dumpHeader.kind;
    fzOpen.bytes[FzFieldIndex + 7] = 0x7F;
    fzOpen.bytes[FzFieldIndex + 8] = 0x7F;
}

void set_open_counts() {
    fzOpen.bytes[FzFieldIndex + 1] = dumpHeader.bankCount;
    fzOpen.bytes[FzFieldIndex + 2] = dumpHeader.voiceCount;
    for (int i = 0; i < 4; ++i)
        fzOpen.bytes[FzFieldIndex + 3 + i] = uint8_t(dumpHeader.openCount >> (4 * i) & 0x0F);
}

// After the sampler's OK: the blocks, then CLOSE.
int send_blocks(TransferProgress& progress, int length) {
    for (int block = 0;; ++block) {
        if (--length == 0) {
            fz_send_message(fzClose);
            return 1;
        }
        show_blocks_remaining(progress, length);
        if (!fz_send_block(parameterImage.bytes + block * FzBlockBytes)) return 0;
    }
}

int await_ok_and_send(TransferProgress& progress, int length) {
    for (int poll = 0; poll < OkPolls; ++poll) {
        const uint8_t reply = fz_poll_reply();
        if (reply == FzOk) return send_blocks(progress, length);
        if (reply == FzErr)
            return fz_report_failure(
                " Open MIDI request was rejected. \n Load aborted. \n Press any PC key. ");
    }
    return fz_report_failure(
        " No OK or ERR MIDI received. \n Transfer aborted. \n Press any PC key. ");
}

} // namespace

int fz_upload() {
    // The header of a full dump file counts its sample blocks too, which stay in the file: the
    // upload sends parameter blocks only, never more than the image holds.
    const int length =
        std::min({int{dumpHeader.lengthBlocks}, viewState.blocksRead + 1, LongestUpload});
    if (length < 1) {
        char text[128];
        std::snprintf(text, sizeof text,
                      " The dump length of %d blocks is out of range. \n Upload aborted. \n Press "
                      "any PC key. ",
                      length);
        return fz_report_refusal(text);
    }
    TransferProgress progress;
    open_transfer_information(progress, " Sending Parameters to the FZ ", length);
    prepare_request_and_open();
    fz_send_message(fzRequest);
    set_open_counts();
    delay_seconds(1);
    fz_send_message(fzOpen);
    open_transfer_counter(progress, UploadCounterFormat, length);
    const int result = await_ok_and_send(progress, length);
    close_transfer_windows(progress);
    return result;
}
