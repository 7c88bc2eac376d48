// Opening disk images: `sonavel -L` of a raw image (read it, list its directory) and of an HFE
// image (decode every track first), each against `cat` of the same image, measured in this run.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "disk/hfe_encoder.h"
#include "example_disk.h"

using namespace sonavel;

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, const DiskBytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

double ratio_to_cat(const std::string& program, const fs::path& folder, const std::string& image) {
    const int rounds = 21;
    std::vector<double> measured, baseline;
    for (int i = 0; i < rounds; ++i) {
        measured.push_back(run_program({program, "-L", image}, folder).seconds);
        baseline.push_back(run_program({"cat", image}, folder).seconds);
    }
    return median(measured) / median(baseline);
}

} // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("sonavel-disk-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const FzDisk disk = example_disk();
    write_file(folder / "DISK.IMG", disk.sectors);
    write_file(folder / "DISK.HFE", encode_hfe(disk.sectors.data()));
    const std::string program = (fs::path(SONAVEL_BUILD_DIR) / "sonavel").string();
    printf("raw image: sonavel -L DISK.IMG / cat = %.2f (median of 21; aim <= 3)\n",
           ratio_to_cat(program, folder, "DISK.IMG"));
    printf("HFE image: sonavel -L DISK.HFE / cat = %.2f (median of 21; aim <= 10)\n",
           ratio_to_cat(program, folder, "DISK.HFE"));
    fs::remove_all(folder);
    return 0;
}
