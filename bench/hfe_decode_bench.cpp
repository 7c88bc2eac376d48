// Decoding an HFE image in memory (every track of both sides) against copying the same bytes,
// both measured in this run: the decoder alone, without process start-up or reading the file.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "disk/hfe_encoder.h"
#include "disk/hfe_image.h"
#include "example_disk.h"

using namespace sonavel;

namespace {

template <typename Work>
double seconds_of(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    const DiskBytes hfe = encode_hfe(example_disk().sectors.data());
    DiskBytes copy(hfe.size());
    FzDisk disk;
    const int rounds = 101;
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
