#include "core/input_file_name.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "core/system_file.h"

namespace sonavel {

namespace fs = std::filesystem;

std::string resolve_input_name(const std::string& name) {
    std::error_code error;
    if (name.empty() || fs::exists(file_system_path(name), error)) return name;
    size_t slash = name.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    std::string wanted = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string found;
    int matches = 0;
    for (fs::directory_iterator entry(file_system_path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        std::string candidate = utf8_path(entry->path().filename());
        if (strcasecmp(candidate.c_str(), wanted.c_str()) == 0) {
            found = slash == std::string::npos ? candidate : name.substr(0, slash + 1) + candidate;
            matches++;
        }
    }
    return matches == 1 ? found : name;
}

} // namespace sonavel
