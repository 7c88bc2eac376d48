#include "export/safe_file_name.h"

#include <cstdio>
#include <cstring>

namespace sonavel {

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
