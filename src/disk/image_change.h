// An image file read whole to be changed and written back: the disk, the file it came from and
// goes back to, the form it has there. What the disk commands and the screen's save into an image
// share.
#pragma once

#include <string>

#include "core/replacing_file.h"
#include "disk/fz_disk.h"

namespace sonavel {

struct ImageToChange {
    FzDisk disk;
    std::string path; // resolved as input names are
    DiskImageForm form = DiskImageForm::Raw;
    bool made = false; // there was no such file: the disk is a new empty one
};

// Reads the image named name for a change. Empty, or why it cannot be read after name
// ("DISK.IMG: not a disk image"); missing is set when there is no such file.
std::string read_image_to_change(const std::string& name, ImageToChange* image, bool* missing);

// The missing image named name made a new empty disk named diskName (one that disk_name_refusal
// lets pass), in the form the name gives.
void make_new_image(const std::string& name, const std::string& diskName, ImageToChange* image);

// Writes the changed image back in its form through the replacing file; empty, or why it could
// not be ("DISK.IMG cannot be created (Permission denied); it stays as it was").
std::string write_image_back(const ImageToChange& image, const TemporaryFileWatch* watch);

} // namespace sonavel
