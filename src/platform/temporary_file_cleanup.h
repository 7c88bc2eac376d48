// Temporary files removed when the program is ended by SIGINT, SIGTERM, SIGHUP or SIGXFSZ (a file
// size limit), so that a save, a listing or an export cut short leaves nothing beside its target.
#pragma once

#include "core/replacing_file.h"

namespace sonavel {

// Registers each temporary file while it exists; the first one installs the signal handlers,
// which remove the files and then let the signal take its course as before.
extern const TemporaryFileWatch temporaryFileCleanup;

} // namespace sonavel
