#include "shell/disk_file_names.h"

#include "core/headless_dump.h"
#include "core/input_file_name.h"
#include "disk/disk_image.h"
#include "export/safe_file_name.h"
#include "session/file_names.h"
#include "session/upper_case.h"

namespace sonavel {

std::string beside_disk_image(const std::string& imagePath, const std::string& diskFileName,
                              const std::string& ending) {
    const size_t slash = imagePath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : imagePath.substr(0, slash + 1);
    const std::string safe = safe_name(diskFileName);
    return folder + (safe.empty() ? "_" : safe) + ending;
}

std::string disk_dump_name(const std::string& diskFileName, DumpKind kind) {
    return upper_case(add_default_extension(diskFileName, extension_for_kind(kind).c_str()));
}

std::string disk_file_listing_name(const std::string& inputName) {
    const std::optional<DiskImageName> name = disk_image_name(inputName);
    if (!name || name->selector.empty()) return "";
    FzDisk disk;
    if (open_disk_image(resolve_input_name(name->path), disk).kind != DiskError::None) return "";
    const DiskFile* file = find_disk_file(disk, name->selector);
    return file ? beside_disk_image(name->path, disk_file_label(disk, *file), ".fzl") : "";
}

} // namespace sonavel
