#include "data/downloaded_dump.h"

namespace sonavel {

FzSampleDump heldDownload;
bool heldDownloadShown = false;

} // namespace sonavel
