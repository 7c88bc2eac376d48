// The sampler's parameter data into the program's image, with the notice of its start, the
// progress windows and the closing notice; and, when the sampler announces them and the user takes
// them, its sample blocks beside the image.
#include <cstdio>
#include <functional>
#include <utility>

#include "core/fz_protocol.h"
#include "core/fz_transfer_time.h"
#include "data/downloaded_dump.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "input/keyboard.h"
#include "mpu/mpu_link.h"
#include "session/brief_notice.h"
#include "session/confirm_dialog.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "transfer/fz_transfer.h"
#include "transfer/transfer_progress.h"

namespace sonavel {

namespace {

constexpr int QuestionWidth = 64;

// The notice of the start stays until the sampler's OPEN came, or the download failed; the OPEN
// is then told to the one who started the download.
class DownloadScreen final : public TransferScreen {
  public:
    DownloadScreen(Window* notice, std::function<void()> answered)
        : TransferScreen(" Receiving Parameters from the FZ ", " %d (%ld bytes) %d%% "),
          notice(notice), answered(std::move(answered)) {}

    void open_received(int) override {
        close_notice();
        answered();
    }
    void transfer_started(int blocks) override {
        if (!samplesTaken) viewState.blocksRead = int16_t(blocks);
        TransferScreen::transfer_started(blocks);
    }
    bool sample_blocks_offered(int blocks) override {
        char text[160];
        std::snprintf(text, sizeof text,
                      " The FZ also sends %d sample blocks (about %.1f minutes).\n Receive them "
                      "too [Y or N]? ",
                      blocks, blocks * fz_block_wire_seconds(shellState.midiGapMs) / 60);
        samplesTaken =
            shellState.downloadSamples || confirm_dialog(QuestionWidth, 4, " Sample Blocks ", text);
        timed = samplesTaken;
        return samplesTaken;
    }
    bool go_on_offered(int heldBlocks, int totalBlocks) override {
        char text[160];
        std::snprintf(text, sizeof text,
                      " The last download of this data stopped at block %d of %d.\n Keep its "
                      "blocks and go on [Y or N]? ",
                      heldBlocks, totalBlocks);
        return confirm_dialog(QuestionWidth, 4, " Go On ", text);
    }
    void close_notice() {
        if (notice) close_message_box(notice);
        notice = nullptr;
    }

    bool samplesTaken = false;

  private:
    Window* notice;
    std::function<void()> answered;
};

// A download with the sample blocks that stopped: what arrived whole stays held for the next
// download of the same data; with all its parameter blocks in, the data can be shown and saved as
// a dump cut in its sample blocks. True when it is shown.
bool offer_partial_download() {
    const FzSampleDump& held = heldDownload;
    char text[200];
    if (held.wholeBlocks == 0) return false;
    if (held.wholeBlocks < held.parameterBlocks) {
        std::snprintf(text, sizeof text,
                      " %d of the %d blocks arrived; the next download of this data \n can go on "
                      "from them. \n Press any PC key. ",
                      held.wholeBlocks, held.total_blocks());
        message_and_wait(NoticeBox, Centred, Centred, FitText, FitText, text, 1);
        wait_key_or_click();
        return false;
    }
    std::snprintf(text, sizeof text,
                  " %d of the %d sample blocks arrived; the next download of this\n data can "
                  "go on from them. Show the data now, to save it cut\n short [Y or N]? ",
                  held.wholeBlocks - held.parameterBlocks, held.sample_blocks());
    return confirm_dialog(QuestionWidth + 4, 5, " Partial Download ", text);
}

} // namespace

bool fz_download(const std::function<void()>& answered) {
    char text[128];
    std::snprintf(text, sizeof text, "Downloading parameters from FZ-1/10M (MIDI channel %d)....",
                  shellState.transferChannel + 1);
    DownloadScreen screen(show_notice(Centred, Centred, FitText, FitText, text), answered);
    MpuLink link;
    FzProtocol protocol(link, screen, shellState.transferChannel);
    const FzError error = protocol.download(parameterImage, dumpHeader, &heldDownload);
    screen.close_windows();
    screen.close_notice();
    if (screen.samplesTaken) {
        viewState.blocksRead = int16_t(heldDownload.parameterBlocks);
        // A refusal of the OPEN stored nothing.
        heldDownloadShown =
            error == FzError::None || (error != FzError::TooManyBlocks && offer_partial_download());
        if (error == FzError::None)
            brief_notice(" Parameters and sample blocks received from the FZ. ");
        return heldDownloadShown;
    }
    if (error != FzError::None) return false;
    message_and_wait(
        NoticeBox, Centred, Centred, FitText, FitText,
        " Parameters transfered.\n Press ENTER on FZ to reset DATA ERROR state. \n Then "
        "press any PC key. ",
        1);
    wait_key_or_click();
    return true;
}

bool fz_download() {
    return fz_download([] {});
}

} // namespace sonavel
