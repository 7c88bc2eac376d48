// The program's image back to the sampler, with the progress windows.
#include "core/fz_protocol.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "mpu/mpu_link.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "transfer/fz_transfer.h"
#include "transfer/transfer_progress.h"

namespace sonavel {

namespace {

constexpr const char* UploadTitle = " Sending Parameters to the FZ ";
constexpr const char* UploadCounter = " %d (%ld bytes) %d%%";

} // namespace

bool fz_upload() {
    TransferScreen screen(UploadTitle, UploadCounter);
    MpuLink link;
    FzProtocol protocol(link, screen, shellState.transferChannel);
    const FzError error = protocol.upload(parameterImage, dumpHeader, viewState.blocksRead);
    screen.close_windows();
    return error == FzError::None;
}

bool fz_upload(const FzSampleDump& dump) {
    TransferScreen screen(UploadTitle, UploadCounter);
    screen.timed = true;
    MpuLink link;
    FzProtocol protocol(link, screen, shellState.transferChannel);
    const FzError error = protocol.upload(dump);
    screen.close_windows();
    return error == FzError::None;
}

} // namespace sonavel
