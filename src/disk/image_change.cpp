#include "disk/image_change.h"

#include <cerrno>
#include <cstring>

#include "core/input_file_name.h"
#include "disk/disk_image.h"
#include "disk/disk_image_writer.h"
#include "disk/disk_writer.h"

namespace sonavel {

std::string read_image_to_change(const std::string& name, ImageToChange* image, bool* missing) {
    image->path = resolve_input_name(name);
    const DiskError error = open_disk_image(image->path, image->disk);
    *missing = error.kind == DiskError::CannotOpen && error.systemError == ENOENT;
    if (error.kind != DiskError::None) {
        const std::string reason =
            error.systemError ? std::string(" (") + strerror(error.systemError) + ")" : "";
        return name + ": " + disk_error_text(error) + reason;
    }
    image->form = image->disk.form;
    return "";
}

void make_new_image(const std::string& name, const std::string& diskName, ImageToChange* image) {
    image->disk = empty_disk(diskName);
    image->form = image_form_for_name(name);
    image->made = true;
}

std::string write_image_back(const ImageToChange& image, const TemporaryFileWatch* watch) {
    const DumpWriteResult result = write_disk_image(image.path, image.disk, image.form, watch);
    if (result.error == DumpWriteError::None) return "";
    return image.path + " " + dump_write_failure_text(result) + "; it stays as it was";
}

} // namespace sonavel
