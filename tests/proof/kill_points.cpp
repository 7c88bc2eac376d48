#include "proof/kill_points.h"

#include <sys/wait.h>

#include <string>

namespace sonavel {

namespace fs = std::filesystem;

fs::path temporary_file(const ProgramFolder& folder) {
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 8 && name.rfind("FZ", 0) == 0) return entry.path();
    }
    return {};
}

bool kill_after(const ProgramFolder& folder, pid_t child, uintmax_t bytes, int signal,
                int* status) {
    bool during = false;
    for (;;) {
        const fs::path temporary = temporary_file(folder);
        std::error_code gone; // the rename may take the file away between the two looks
        if (!temporary.empty() && fs::file_size(temporary, gone) >= bytes && !gone) {
            during = true;
            break;
        }
        if (waitpid(child, status, WNOHANG) == child) return false;
    }
    kill(child, signal);
    return waitpid(child, status, 0) == child && during;
}

} // namespace sonavel
