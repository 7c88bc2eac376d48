#include "diskcmd/disk_command_run.h"

#include "core/glyph_text.h"
#include "disk/disk_image.h"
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

std::string image_name_refusal(const std::string& name) {
    const std::optional<DiskImageName> image = disk_image_name(name);
    if (image && image->selector.empty()) return "";
    return name + " names no disk image: the image's name ends in .IMG or .HFE";
}

std::string open_image_to_change(const DiskCommandRun& run, const std::string& name, bool mayMake,
                                 ImageToChange* image) {
    bool missing = false;
    const std::string failure = read_image_to_change(name, image, &missing);
    if (missing && mayMake) {
        const std::string diskName =
            run.diskNameGiven ? disk_name_form(run.diskName) : default_disk_name(name);
        if (const std::string refusal = disk_name_refusal(diskName); !refusal.empty())
            return "the disk name \"" + glyph_text(diskName) + "\" " + refusal +
                   (run.diskNameGiven ? "" : "; give one with --disk-name");
        make_new_image(name, diskName, image);
        return "";
    }
    if (!failure.empty()) return failure;
    if (run.diskNameGiven) return name + " exists: --disk-name names a new disk";
    if (const std::string damage = disk_write_refusal(image->disk); !damage.empty())
        return name + " is damaged and stays as it is: " + glyph_text(damage);
    return "";
}

} // namespace sonavel
