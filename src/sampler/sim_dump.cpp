#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "sampler/sim_setup.h"

int fz_sim_load_dump(FzSimulator& sim, const char* path, std::string* error) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        *error = std::string("cannot open ") + path;
        return 0;
    }
    // The sampler's memory holds at most the image's blocks; the PCM blocks behind them stay out.
    std::vector<uint8_t> bytes(ImageSize);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    DumpFileHeader header;
    if (got >= size_t(ImageBlockSize)) std::memcpy(&header, &bytes[HeaderOffset], sizeof header);
    if (got < size_t(ImageBlockSize) || header.magic1 != DumpMagic1 ||
        header.magic2 != DumpMagic2) {
        *error = std::string(path) + " is no dump file";
        return 0;
    }
    const size_t blocks = size_t(std::max(parameter_blocks(header), 1));
    bytes.resize(std::min(got, blocks * ImageBlockSize));
    fz_sim_set_data(sim, header.kind, header.bankCount, header.voiceCount, bytes.data(),
                    bytes.size());
    sim.openWord = header.openCount;
    return 1;
}
