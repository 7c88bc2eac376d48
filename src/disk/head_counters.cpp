#include "disk/head_counters.h"

#include <algorithm>

namespace sonavel {

namespace {

std::string counted(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

} // namespace

std::vector<std::string> head_counters_disagreement(const DiskFile& file,
                                                    const DumpFileHeader& header, NameForm form) {
    const int banks = header.bankCount, voices = header.voiceCount;
    const int samples = std::max(0, header.lengthBlocks - parameter_blocks(header));
    const int* head = file.headCounters;
    const bool banksFirst = head[0] == banks && head[1] == voices;
    const bool voicesFirst = head[0] == voices && head[1] == banks;
    if ((banksFirst || voicesFirst) && head[2] == samples) return {};
    return {"The file head of " + shown_name(file.name, form) + " counts " +
                std::to_string(head[0]) + ", " + std::to_string(head[1]) + " and " +
                std::to_string(head[2]) + ",",
            "its content " + counted(banks, "bank") + ", " + counted(voices, "voice") + " and " +
                counted(samples, "sample block") + ";",
            "the content's counts are used."};
}

} // namespace sonavel
