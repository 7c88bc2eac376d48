// The download with the sample blocks: the last one, whole or stopped part-way, held beside the
// parameter image for a save, an upload and the next download of the same data.
#pragma once

#include "core/fz_sample_dump.h"

namespace sonavel {

extern FzSampleDump heldDownload;
// True while the data in the image came from that download: its sample blocks are the data's.
extern bool heldDownloadShown;

} // namespace sonavel
