#include "core/file_target.h"

#include <cerrno>
#include <string_view>

namespace sonavel {

namespace {

FileTarget failed(FileTargetError error, int systemError) {
    FileTarget target;
    target.error = error;
    target.systemError = systemError;
    return target;
}

} // namespace

bool ends_in_separator(const std::string& name) {
    return !name.empty() &&
           std::string_view(FolderSeparators).find(name.back()) != std::string_view::npos;
}

std::string folder_of(const std::string& path) {
    const size_t root = path_root_length(path);
    const size_t slash = path.find_last_of(FolderSeparators);
    if (slash != std::string::npos && slash >= root) return path.substr(0, slash);
    if (root == 0) return ".";
    return ends_in_separator(path.substr(0, root)) ? path.substr(0, root)
                                                   : path.substr(0, root) + ".";
}

FileTarget check_file_target(const std::string& name) {
    if (ends_in_separator(name)) return failed(FileTargetError::NamesFolder, EISDIR);
    FileTarget target;
    target.path = name;
    if (!follow_links(target.path, target.systemError)) {
        target.error = FileTargetError::LinkUnresolved;
        return target;
    }
    const TargetFacts facts = inspect_target(target.path);
    switch (facts.kind) {
    case TargetKind::Missing:
        return target; // a new file
    case TargetKind::Folder:
        return failed(FileTargetError::NamesFolder, EISDIR);
    case TargetKind::Other:
        return failed(FileTargetError::NotRegular, 0);
    case TargetKind::Regular:
        break;
    }
    if (facts.writeError) return failed(FileTargetError::NotWritable, facts.writeError);
    target.exists = true;
    target.keeping = facts.keeping;
    return target;
}

} // namespace sonavel
