// Disk images written to their files, raw or HFE: the new image goes through the core's replacing
// file (a temporary file beside the image, synced, then renamed over it), never written in place,
// so that a failure, a kill or a full disk leaves the old image whole.
#pragma once

#include <string>

#include "core/dump_writer.h"
#include "disk/disk_buffer.h"
#include "disk/fz_disk.h"

namespace sonavel {

// The form a new image file takes from its name: HFE for a name ending in .hfe in any case, else
// raw.
DiskImageForm image_form_for_name(const std::string& path);

// Writes disk in form as path (a symbolic link followed) through the replacing file.
DumpWriteResult write_disk_image(const std::string& path, const FzDisk& disk, DiskImageForm form,
                                 const TemporaryFileWatch* watch = nullptr);

} // namespace sonavel
