// Writing disk images: `sonavel --put` of a 1 MB full dump (1,042 blocks) onto a new raw image
// and `sonavel --convert` of that image to HFE, each against `cp` of the image it writes (and `cp`
// followed by `sync` of the copy, since the program syncs what it writes), measured in this run;
// and the most memory either run takes.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/dump_maker.h"

using namespace sonavel;

namespace fs = std::filesystem;

namespace {

constexpr int Rounds = 21;

struct Figures {
    double toCopy, toCopyAndSync;
    long peakKilobytes;
};

// The program's run (after prepare) against cp and sync of what it wrote.
template <typename Prepare>
Figures measure(const std::vector<std::string>& args, const std::string& written,
                const fs::path& folder, Prepare prepare) {
    std::vector<double> runs, copies, synced;
    long peak = 0;
    for (int i = 0; i < Rounds; ++i) {
        prepare();
        const RunFigures run = run_program(args, folder);
        runs.push_back(run.seconds);
        peak = std::max(peak, run.peakKilobytes);
        fs::remove(folder / "COPY");
        copies.push_back(run_program({"cp", written, "COPY"}, folder).seconds);
        fs::remove(folder / "COPY");
        const double copy = run_program({"cp", written, "COPY"}, folder).seconds;
        synced.push_back(copy + run_program({"sync", "COPY"}, folder).seconds);
    }
    return {median(runs) / median(copies), median(runs) / median(synced), peak};
}

} // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("sonavel-disk-write-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string error =
        write_dump("kind full\nbanks 1\nvoices 1\npcm 1040\n", (folder / "BIG.FZF").string());
    if (!error.empty()) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string program = (fs::path(SONAVEL_BUILD_DIR) / "sonavel").string();
    const Figures put = measure({program, "--put", "NEW.IMG", "BIG.FZF"}, "NEW.IMG", folder,
                                [&] { fs::remove(folder / "NEW.IMG"); });
    printf("--put of a 1 MB full dump onto a new raw image / cp of the image = %.2f, / cp and "
           "sync = %.2f (median of %d; aim <= 2)\n",
           put.toCopy, put.toCopyAndSync, Rounds);
    const Figures convert =
        measure({program, "--convert", "NEW.IMG", "NEW.HFE", "--force"}, "NEW.HFE", folder, [] {});
    printf("--convert of the raw image to HFE (%ju bytes) / cp of the HFE = %.2f, / cp and sync "
           "= %.2f (median of %d; aim <= 3)\n",
           static_cast<uintmax_t>(fs::file_size(folder / "NEW.HFE")), convert.toCopy,
           convert.toCopyAndSync, Rounds);
    printf("peak memory of --put and --convert: %.1f MB (aim <= 16)\n",
           double(std::max(put.peakKilobytes, convert.peakKilobytes)) / 1024);
    fs::remove_all(folder);
    return 0;
}
