// The two transfers with the sampler on the screen, over the MPU-401 interface on the channel of
// shellState.transferChannel. A failure is shown in a message box that waits for a key or click;
// the transfer then returns false. True means success.
#pragma once

#include <functional>

#include "core/fz_sample_dump.h"

namespace sonavel {

// The interface has been opened (open_midi_interface). The image is left as it is until the
// sampler's OPEN comes; answered is called then, before a block is stored, to clear it. A download
// whose sampler announces sample blocks asks whether to take them too (-Dw says yes); taken, they
// are held in heldDownload, and the download returns true when the data is to be shown: all of it
// came, or the user wants to see what came.
bool fz_download(const std::function<void()>& answered);
// A download for an image that needs nothing done at the OPEN.
bool fz_download();
bool fz_upload();
// The whole dump with its sample blocks.
bool fz_upload(const FzSampleDump& dump);

// Waits the whole seconds on the BIOS tick count, also across midnight.
void delay_seconds(int seconds);

} // namespace sonavel
