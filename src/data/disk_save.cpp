#include "data/disk_save.h"

#include "disk/disk_names.h"
#include "disk/disk_writer.h"
#include "disk/image_change.h"
#include "platform/temporary_file_cleanup.h"
#include "session/confirm_dialog.h"
#include "session/message_box.h"
#include "session/upper_case.h"

namespace sonavel {

namespace {

// The image named name read for the change, or made when there is none; empty, or why not.
std::string image_to_change(const std::string& name, ImageToChange* image) {
    bool missing = false;
    const std::string failure = read_image_to_change(name, image, &missing);
    if (!missing) {
        if (!failure.empty()) return failure;
        const std::string damage = disk_write_refusal(image->disk);
        return damage.empty() ? "" : name + " is damaged and stays as it is: " + damage;
    }
    const std::string diskName = default_disk_name(name);
    if (const std::string refusal = disk_name_refusal(diskName); !refusal.empty())
        return name + ": the new disk's name \"" + diskName + "\" " + refusal;
    make_new_image(name, diskName, image);
    return "";
}

bool refused(const std::string& what) {
    report_until_key(ErrorCalloutBox, {what + "; nothing written."});
    return false;
}

} // namespace

bool save_into_disk_image(const DiskImageName& name, const std::vector<uint8_t>& dump,
                          DumpKind kind, const std::string& nameSource, DiskSave* saved) {
    ImageToChange image;
    if (const std::string refusal = image_to_change(name.path, &image); !refusal.empty())
        return refused(refusal);
    const std::string fileName =
        name.selector.empty() ? default_disk_file_name(dump.data(), dump.size(), kind, nameSource)
                              : disk_name_form(name.selector);
    const std::string target = name.path + ":" + fileName;
    if (const std::string refusal = disk_name_refusal(fileName); !refusal.empty())
        return refused("The name \"" + fileName + "\" " + refusal +
                       (name.selector.empty() ? "; give one as " + name.path + ":NAME" : ""));
    const NewDiskFile file{fileName, DiskFileType(kind), dump.data(), dump.size()};
    DiskChange change = add_disk_file(image.disk, file, false);
    if (change.nameTaken) {
        const std::string question =
            " The disk holds a file named " + fileName + ". \n Replace it? (y/n) ";
        if (!confirm_dialog(60, 4, " Save Into Disk Image ", question.c_str())) return false;
        change = add_disk_file(image.disk, file, true);
    }
    if (!change.refusal.empty()) return refused(upper_case(target) + " " + change.refusal);
    const std::string writing = "Writing disk image " + upper_case(name.path) + "....";
    Window* notice = show_notice(Centred, Centred, FitText, FitText, writing.c_str());
    const std::string failure = write_image_back(image, &temporaryFileCleanup);
    close_message_box(notice);
    if (!failure.empty()) {
        report_until_key(ErrorCalloutBox, {failure + "."});
        return false;
    }
    *saved = {target, change.notes};
    return true;
}

} // namespace sonavel
