#include "disk/disk_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/name_characters.h"
#include "core/parameter_image.h"
#include "core/system_file.h"
#include "disk/fz_disk.h"

namespace sonavel {

namespace {

constexpr size_t BankNameOffset = 0x282; // of a bank record
constexpr size_t VoiceNameOffset = 0xB2; // of a voice record

std::string stem_of(const std::string& path) {
    return utf8_path(file_system_path(path).stem());
}

// name up to a NUL, cut to the length of a name on the disk, in disk form.
std::string cut(std::string name) {
    name = name.substr(0, name.find('\0'));
    return disk_name_form(name.substr(0, std::min<size_t>(name.size(), DiskNameLength)));
}

} // namespace

std::string disk_name_form(std::string name) {
    for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::string disk_name_refusal(const std::string& name) {
    if (name.empty()) return "is empty";
    if (name.size() > size_t(DiskNameLength))
        return "is longer than " + std::to_string(DiskNameLength) + " characters";
    for (char c : name)
        if (!sampler_name_character(c)) {
            const unsigned char u = static_cast<unsigned char>(c);
            char shown[16];
            snprintf(shown, sizeof shown, u >= 0x20 && u < 0x7F ? "'%c'" : "byte 0x%02X", u);
            return std::string("holds ") + shown + ", which the sampler's names do not use";
        }
    return "";
}

std::string default_disk_file_name(const uint8_t* dump, size_t size, DumpKind kind,
                                   const std::string& path) {
    const size_t at = kind == BankDump ? BankNameOffset : kind == VoiceDump ? VoiceNameOffset : 0;
    if (at != 0 && at + NameLength <= size) {
        const std::string own =
            cut(std::string(reinterpret_cast<const char*>(dump + at), NameLength));
        if (!own.empty()) return own;
    }
    return cut(stem_of(path));
}

std::string default_disk_name(const std::string& imagePath) {
    return cut(stem_of(imagePath));
}

} // namespace sonavel
