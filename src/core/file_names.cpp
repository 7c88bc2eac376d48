#include "core/file_names.h"

#include <cstring>

namespace sonavel {

namespace {
// Index of the first '.' in the last path component, or npos.
size_t extension_dot(const std::string& name) {
    size_t slash = name.find_last_of("/\\");
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    return name.find('.', start);
}
} // namespace

std::string add_default_extension(const std::string& name, const char* extension) {
    return extension_dot(name) == std::string::npos ? name + extension : name;
}

std::string replace_extension(const std::string& name, const char* extension) {
    size_t dot = extension_dot(name);
    return dot == std::string::npos ? name : name.substr(0, dot) + extension;
}

std::string safe_name(const std::string& text) {
    std::string safe;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        safe += u < 0x20 || u >= 0x7F || strchr("/\\<>:\"|?*", c) ? '_' : c;
    }
    const size_t first = safe.find_first_not_of(" .");
    if (first == std::string::npos) return "";
    return safe.substr(first, safe.find_last_not_of(" .") - first + 1);
}

} // namespace sonavel
