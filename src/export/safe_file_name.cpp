#include "export/safe_file_name.h"

#include <cstdio>
#include <cstring>

namespace sonavel {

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

std::string record_name(const char* name, int nameLength) {
    return safe_name(std::string(name, strnlen(name, nameLength)));
}

std::string sfz_sample_safe(std::string text) {
    for (size_t i = 0; i < text.size(); i++) {
        const bool wordStart = i == 0 || text[i - 1] == ' ';
        if (text[i] == '=' || text[i] == '$' || (text[i] == '#' && wordStart)) text[i] = '_';
    }
    return text;
}

std::string wav_file_name(int voice, const char* name, int nameLength) {
    char number[16];
    snprintf(number, sizeof number, "%02d", voice);
    const std::string safe = sfz_sample_safe(record_name(name, nameLength));
    return std::string(number) + (safe.empty() ? "" : " " + safe) + ".wav";
}

} // namespace sonavel
