// What every disk command shares: where its messages go, the options that modify it, the images
// it changes read and written back whole (see disk/image_change.h). Each command
// (disk_edit_commands.h, disk_file_commands.h) ends with status 0, or 1 after a refusal or a
// failure (nothing then written); --extract of a dump that lacks sample blocks writes silence in
// their place and ends with 2.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/dump_writer.h"
#include "core/replacing_file.h"
#include "disk/fz_disk.h"
#include "disk/image_change.h"

namespace sonavel {

struct DiskCommandRun {
    std::FILE* out;
    std::FILE* err;
    const TemporaryFileWatch* watch;
    bool force = false;   // --force
    std::string diskName; // --disk-name
    bool diskNameGiven = false;

    // The message after the program's name on err; the failure status.
    int fail(const std::string& message) const;
    void tell(const std::string& line) const;
    // The command's status once what it told has reached out; a failure when it cannot.
    int finish(int status) const;
};

// Empty when name names a disk image file (ending in .img or .hfe, in any case, and naming no file
// in it); else why it does not.
std::string image_name_refusal(const std::string& name);

// Reads the image named name (resolved as input names are) for a change; a missing one becomes
// an empty disk when mayMake is set. Empty, or why it may not be changed ("DISK.IMG is damaged and
// stays as it is: sector 9 is unreadable").
std::string open_image_to_change(const DiskCommandRun& run, const std::string& name, bool mayMake,
                                 ImageToChange* image);

} // namespace sonavel
