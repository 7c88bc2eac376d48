#include "disk/disk_listing.h"

#include <algorithm>
#include <cstdio>

namespace sonavel {

namespace {

constexpr const char* DamagedMark = "  damaged";

bool damaged(const DiskFile& file) {
    return file.damage.kind != DiskError::None;
}

} // namespace

std::string disk_file_line(const DiskFile& file) {
    char line[64];
    snprintf(line, sizeof line, "%-12s  %-8s  %4d", file.name.c_str(),
             disk_file_type_name(file.type).c_str(), file.blocks);
    return std::string(line) + (damaged(file) ? DamagedMark : "");
}

std::string disk_directory_text(const FzDisk& disk) {
    std::string text = "\nDisk: " + disk.name + "\n\n  N  Name          Type      Blocks\n";
    char line[80];
    for (size_t i = 0; i < disk.files.size(); ++i) {
        const DiskFile& file = disk.files[i];
        snprintf(line, sizeof line, "%3zu  %s", i + 1, disk_file_line(file).c_str());
        text += line;
        text += (damaged(file) ? ": " + disk_error_text(file.damage) : "") + "\n";
    }
    snprintf(line, sizeof line, "\n%zu file%s, %d free sectors.\n", disk.files.size(),
             disk.files.size() == 1 ? "" : "s", disk.freeSectors);
    text += line;
    const size_t unreadableFiles =
        size_t(std::count_if(disk.files.begin(), disk.files.end(), damaged));
    if (unreadableFiles > 0)
        text += std::to_string(unreadableFiles) +
                (unreadableFiles == 1 ? " file is" : " files are") +
                " damaged and cannot be read.\n";
    if (!disk.unreadable.empty()) {
        text += "Unreadable sectors:";
        for (int sector : disk.unreadable) text += " " + std::to_string(sector);
        text += "\n";
    }
    return text;
}

} // namespace sonavel
