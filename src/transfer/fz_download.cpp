// The sampler's parameter data into the image: REQUEST, the sampler's OPEN, then its blocks.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "input/keyboard.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "transfer/fz_transfer.h"
#include "transfer/transfer_failure.h"
#include "transfer/transfer_progress.h"

namespace {

constexpr int OpenPolls = 10;
constexpr const char* DownloadCounterFormat = " %d (%ld bytes) %d%% ";

bool wait_for_open() {
    for (int poll = 0; poll < OpenPolls; ++poll)
        if (fz_poll_reply() == FzOpen) return true;
    return false;
}

// The header a loaded file of this data would carry; bytes 9 and 14 are left as they were.
void fill_download_header(uint8_t kind, uint8_t banks, uint8_t voices, int blocks) {
    dumpHeader.magic1 = DumpMagic1;
    dumpHeader.magic2 = DumpMagic2;
    dumpHeader.version = DumpVersion;
    dumpHeader.kind = kind;
    dumpHeader.bankCount = banks;
    dumpHeader.voiceCount = voices;
    dumpHeader.lengthBlocks = uint16_t(blocks);
    dumpHeader.openCount = 0;
}

} // namespace

int fz_download() {
    fz_set_request(FullDump, false);
    char text[128];
    std::snprintf(text, sizeof text, "Downloading parameters from FZ-1/10M (MIDI channel %d)....",
                  shellState.transferChannel + 1);
    Window* notice = show_notice(Centred, Centred, FitText, FitText, text);
    fz_send_message(fzRequest);
    if (!wait_for_open()) {
        fz_report_failure(" No OPEN MIDI received. \n Transfer aborted. \n Press any PC key. ");
        close_message_box(notice);
        return 0;
    }
    close_message_box(notice);

    const uint8_t kind = midiInBuffer[MidiInNibbleIndex];
    const uint8_t banks = midiInBuffer[MidiInNibbleIndex + 1];
    const uint8_t voices = midiInBuffer[MidiInNibbleIndex + 2];
    int remaining = 1 + std::max<int>(banks, 1) + (voices + 3) / 4;
    if (remaining > ImageBlockCount) {
        // Blocks past the image would overwrite whatever lies behind it: refuse before storing any,
        // and tell the sampler the transfer is off.
        std::snprintf(text, sizeof text,
                      " The FZ announces %d blocks; %d fit. \n Transfer aborted. \n Press any PC "
                      "key. ",
                      remaining, ImageBlockCount);
        fz_report_refusal(text);
        fz_send_message(fzClose);
        fz_send_message(fzClose);
        return 0;
    }
    viewState.blocksRead = int16_t(remaining);

    TransferProgress progress;
    open_transfer_information(progress, " Receiving Parameters from the FZ ", remaining);
    fill_download_header(kind, banks, voices, remaining);
    open_transfer_counter(progress, DownloadCounterFormat, remaining);
    for (int block = 0; remaining != 0; ++block, --remaining) {
        if (!fz_receive_block(parameterImage.bytes + block * FzBlockBytes)) {
            close_transfer_windows(progress);
            return 0;
        }
        show_blocks_remaining(progress, remaining);
    }
    std::memcpy(parameterImage.bytes + HeaderOffset, &dumpHeader, sizeof dumpHeader);
    fz_send_message(fzOk); // acknowledges the last DATA message
    close_transfer_windows(progress);
    fz_send_message(fzClose);
    fz_send_message(fzClose);
    message_and_wait(
        NoticeBox, Centred, Centred, FitText, FitText,
        " Parameters transfered.\n Press ENTER on FZ to reset DATA ERROR state. \n Then "
        "press any PC key. ",
        1);
    wait_key_or_click();
    return 1;
}
