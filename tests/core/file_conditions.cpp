#include "core/file_conditions.h"

#include <algorithm>

namespace sonavel {

bool make_symbolic_link(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    set_immutable(path_, false);
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error))
        set_immutable(entry.path(), false);
    std::filesystem::remove_all(path_, error);
}

std::vector<std::string> ScratchFolder::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sonavel
