#include "shell/export_names.h"

#include "commands/disk_file_names.h"
#include "core/file_names.h"
#include "core/upper_case.h"
#include "disk/disk_image.h"
#include "session/shell_state.h"

namespace sonavel {

namespace {
constexpr const char* FolderEnding = "-samples";
}

ExportNames export_names(const std::string& inputName, const std::string& diskFileName,
                         DumpKind kind) {
    if (!diskFileName.empty())
        return {disk_dump_name(diskFileName, kind),
                beside_disk_image(disk_image_name(inputName)->path, diskFileName, FolderEnding)};
    const size_t slash = inputName.find_last_of('/');
    return {upper_case(slash == std::string::npos ? inputName : inputName.substr(slash + 1)),
            replace_extension(inputName, "") + FolderEnding};
}

ExportNames download_export_names() {
    const std::string name = replace_extension(DownloadInputName, "");
    return {name, name + FolderEnding};
}

} // namespace sonavel
