#include <random>

#include "core/file_conditions.h"

namespace sonavel {

bool set_immutable(const std::filesystem::path&, bool) {
    return false; // no such flag
}

bool FileSizeLimit::available() {
    return false;
}

FileSizeLimit::FileSizeLimit(Bytes limit) : active(limit != 0) {}

FileSizeLimit::~FileSizeLimit() = default;

int open_named_pipe(const std::filesystem::path&) {
    return -1; // named pipes live apart from the folders
}

void close_named_pipe(int) {}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::random_device seed;
    std::minstd_rand random(seed());
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 100 && path_.empty(); attempt++) {
        const std::filesystem::path folder = temporary / (prefix + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder, error)) path_ = folder;
    }
}

} // namespace sonavel
