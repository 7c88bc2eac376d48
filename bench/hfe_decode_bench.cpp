// Decoding an HFE image in memory (every track of both sides) against copying the same bytes,
// both measured in this run: the decoder alone, without process start-up or reading the file.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "disk/disk_maker.h"
#include "disk/hfe_image.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> example_hfe() {
    const char* const names[] = {"DEMO.FZF", "BANK.FZB", "VOICE.FZV", "EFFECT.FZE"};
    const int types[] = {DiskFullFile, DiskBankFile, DiskVoiceFile, DiskEffectFile};
    std::vector<DiskFileToMake> files;
    for (size_t i = 0; i < std::size(names); ++i) {
        std::ifstream in(fs::path(SONAVEL_SOURCE_DIR) / "examples" / names[i], std::ios::binary);
        files.push_back({std::string(names[i]).substr(0, std::string(names[i]).find('.')),
                         types[i],
                         {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return encode_hfe(make_disk_image("BENCH", files, DiskWriter::HeadFirst));
}

template <typename Work>
double seconds_of(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    const std::vector<uint8_t> hfe = example_hfe();
    std::vector<uint8_t> copy(hfe.size());
    FzDisk disk;
    const int rounds = 51;
    std::vector<double> decoding, copying;
    for (int i = 0; i < rounds; ++i) {
        decoding.push_back(seconds_of([&] { decode_hfe(hfe.data(), hfe.size(), disk); }));
        copying.push_back(seconds_of([&] { memcpy(copy.data(), hfe.data(), hfe.size()); }));
    }
    if (!disk.unreadable.empty() || copy != hfe) {
        fprintf(stderr, "the image did not decode\n");
        return 1;
    }
    printf("HFE decoding: decode_hfe / memcpy of the image = %.1f (median of %d; %.2f ms)\n",
           median(decoding) / median(copying), rounds, median(decoding) * 1000);
    return 0;
}
