#include "diskcmd/disk_command_run.h"

#include <cerrno>
#include <cstring>

#include "core/glyph_text.h"
#include "core/input_file_name.h"
#include "disk/disk_image.h"
#include "disk/disk_image_writer.h"
#include "disk/disk_names.h"
#include "disk/disk_writer.h"

namespace sonavel {

int DiskCommandRun::fail(const std::string& message) const {
    fprintf(err, "sonavel: %s\n", message.c_str());
    return 1;
}

void DiskCommandRun::tell(const std::string& line) const {
    fprintf(out, "%s\n", line.c_str());
}

int DiskCommandRun::finish(int status) const {
    if (fflush(out) != 0 && status == 0) return fail("cannot write what was done");
    return status;
}

std::string write_failure_text(const DumpWriteResult& result) {
    return std::string(dump_write_error_text(result.error)) +
           (result.systemError ? std::string(" (") + strerror(result.systemError) + ")" : "");
}

std::string image_name_refusal(const std::string& name) {
    const std::optional<DiskImageName> image = disk_image_name(name);
    if (image && image->selector.empty()) return "";
    return name + " names no disk image: the image's name ends in .IMG or .HFE";
}

std::string open_image_to_change(const DiskCommandRun& run, const std::string& name, bool mayMake,
                                 ImageToChange* image) {
    image->path = resolve_input_name(name);
    const DiskError error = open_disk_image(image->path, image->disk);
    const bool missing = error.kind == DiskError::CannotOpen && error.systemError == ENOENT;
    if (missing && mayMake) {
        const std::string diskName =
            run.diskNameGiven ? disk_name_form(run.diskName) : default_disk_name(name);
        if (const std::string refusal = disk_name_refusal(diskName); !refusal.empty())
            return "the disk name \"" + glyph_text(diskName) + "\" " + refusal +
                   (run.diskNameGiven ? "" : "; give one with --disk-name");
        image->disk = empty_disk(diskName);
        image->form = image_form_for_name(name);
        image->made = true;
        return "";
    }
    if (error.kind != DiskError::None) {
        const std::string reason =
            error.systemError ? std::string(" (") + strerror(error.systemError) + ")" : "";
        return name + ": " + disk_error_text(error) + reason;
    }
    if (run.diskNameGiven) return name + " exists: --disk-name names a new disk";
    image->form = image->disk.form;
    if (const std::string damage = disk_write_refusal(image->disk); !damage.empty())
        return name + " is damaged and stays as it is: " + glyph_text(damage);
    return "";
}

std::string write_image_back(const DiskCommandRun& run, const ImageToChange& image) {
    const DumpWriteResult result = write_disk_image(image.path, image.disk, image.form, run.watch);
    if (result.error == DumpWriteError::None) return "";
    return image.path + " " + write_failure_text(result) + "; it stays as it was";
}

} // namespace sonavel
