// The example dumps on a disk made by the disk writer, for the benchmarks that open images.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "disk/disk_writer.h"

namespace sonavel {

inline FzDisk example_disk() {
    const char* const names[] = {"DEMO.FZF", "BANK.FZB", "VOICE.FZV", "EFFECT.FZE"};
    const DiskFileType types[] = {DiskFullFile, DiskBankFile, DiskVoiceFile, DiskEffectFile};
    FzDisk disk = empty_disk("BENCH");
    for (size_t i = 0; i < std::size(names); ++i) {
        std::ifstream in(std::filesystem::path(SONAVEL_SOURCE_DIR) / "examples" / names[i],
                         std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        add_disk_file(disk,
                      {std::string(names[i]).substr(0, std::string(names[i]).find('.')), types[i],
                       bytes.data(), bytes.size()},
                      false);
    }
    return disk;
}

} // namespace sonavel
