#include "transfer/transfer_failure.h"

#include <cstdio>

#include "core/parameter_image.h"
#include "session/message_box.h"

namespace sonavel {

namespace {

struct FailureText {
    FzError error;
    MessageBoxKind box;
    const char* format; // takes the blocks, then the blocks the image holds, where it names them
};

constexpr FailureText FailureTexts[] = {
    {FzError::NoOpen, ErrorCalloutBox,
     " No OPEN MIDI received. \n Transfer aborted. \n Press any PC key. "},
    {FzError::TooManyBlocks, ErrorBox,
     " The FZ announces %d blocks; %d fit. \n Transfer aborted. \n Press any PC key. "},
    {FzError::NoData, ErrorCalloutBox,
     " No DATA MIDI received. \n Transfer aborted. \n Press any PC key. "},
    {FzError::ErrorCountExceeded, ErrorCalloutBox,
     " Error count exceeded. \n Store aborted. \n Press any PC key. "},
    {FzError::LengthOutOfRange, ErrorBox,
     " The dump length of %d blocks is out of range. \n Upload aborted. \n Press any PC key. "},
    {FzError::OpenRejected, ErrorCalloutBox,
     " Open MIDI request was rejected. \n Load aborted. \n Press any PC key. "},
    {FzError::NoReply, ErrorCalloutBox,
     " No OK or ERR MIDI received. \n Transfer aborted. \n Press any PC key. "},
    {FzError::ResendCountExceeded, ErrorCalloutBox,
     " Resend count exceeded. \n Transfer aborted. \n Press any PC key. "},
    {FzError::Cancelled, NoticeBox, " Transfer stopped. \n Press any PC key. "},
};

} // namespace

void report_transfer_failure(FzError error, int blocks) {
    for (const FailureText& failure : FailureTexts) {
        if (failure.error != error) continue;
        char text[128];
        std::snprintf(text, sizeof text, failure.format, blocks, ImageBlockCount);
        error_until_key(failure.box, text);
        return;
    }
}

} // namespace sonavel
