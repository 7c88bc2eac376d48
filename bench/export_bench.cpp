// Exporting the samples of a 1 MB full dump of 37 voices with sonavel -X, against `cp -r` of the
// folder it wrote, both measured in this run; aim: at most 2. Then the peak memory of the export,
// for that dump and for one of 32 MB whose one voice spans all its samples; aim: at most 16 MB.
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "core/dump_maker.h"

using namespace sonavel;

namespace {

namespace fs = std::filesystem;

constexpr int Rounds = 9;

// A full dump of one bank playing voices of equal length back to back over the whole pool.
std::string full_dump(int voices, int sampleBlocks) {
    const long each = long{sampleBlocks} * 512 / voices;
    std::string text = "kind full\nbanks 1\nvoices " + std::to_string(voices) + "\npcm " +
                       std::to_string(sampleBlocks) +
                       "\nbank 1 areaCount=" + std::to_string(voices) + "\n";
    for (int v = 1; v <= voices; v++) {
        const std::string number = std::to_string(v);
        text += "bank 1 lowKey[" + std::to_string(v - 1) + "]=" + std::to_string(20 + v) +
                " highKey[" + std::to_string(v - 1) + "]=" + std::to_string(20 + v) +
                " voiceIndex[" + std::to_string(v - 1) + "]=" + std::to_string(v - 1) + "\n";
        text += "voice " + number + " soundMode=471 waveStart=" + std::to_string((v - 1) * each) +
                " waveEnd=" + std::to_string(v * each) +
                " lastLoop=0 loopStart=" + std::to_string((v - 1) * each + 100) +
                " loopEnd=" + std::to_string(v * each) + " voiceName=\"VOICE " + number + "\"\n";
    }
    return text;
}

} // namespace

int main() {
    const std::string folder = scratch_folder("export-bench");
    const std::string sonavel = std::string(SONAVEL_BUILD_DIR) + "/sonavel";
    // 1 bank and 10 voice blocks, then 1013 sample blocks: 1024 blocks in all.
    if (write_dump(full_dump(37, 1013), folder + "/BIG.FZF") != "" ||
        write_dump(full_dump(1, 32 * 1024 - 2), folder + "/HUGE.FZF") != "") {
        std::fprintf(stderr, "cannot write the dumps\n");
        return 1;
    }
    std::vector<double> exports, copies;
    long peak = 0;
    for (int round = 0; round < Rounds; round++) {
        // Into a new folder, as cp -r writes one: a rename over an old file waits for its data.
        fs::remove_all(folder + "/BIG-samples");
        RunFigures figures = run_program({sonavel, "-X", "BIG.FZF"}, folder);
        exports.push_back(figures.seconds);
        peak = std::max(peak, figures.peakKilobytes);
        fs::remove_all(folder + "/COPY");
        copies.push_back(run_program({"cp", "-r", "BIG-samples", "COPY"}, folder).seconds);
    }
    const long hugePeak = run_program({sonavel, "-X", "HUGE.FZF"}, folder).peakKilobytes;
    const auto bytes = fs::file_size(folder + "/BIG.FZF");
    fs::remove_all(folder);
    std::printf("exporting a full dump of 37 voices (%ju bytes): %.1f ms, cp -r of the folder it "
                "wrote %.1f ms: ratio %.2f (median of %d; aim <= 2)\n",
                static_cast<uintmax_t>(bytes), median(exports) * 1e3, median(copies) * 1e3,
                median(exports) / median(copies), Rounds);
    std::printf("peak memory of the export: %.1f MB for that dump, %.1f MB for a 32 MB dump "
                "(aim <= 16 MB)\n",
                peak / 1024.0, hugePeak / 1024.0);
    return 0;
}
