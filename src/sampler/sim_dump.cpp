#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/dump_reader.h"
#include "core/fz_messages.h"
#include "core/fz_sample_dump.h"
#include "sampler/sim_setup.h"

namespace sonavel {

// The memory: the parameter blocks the image takes, then the sample blocks.
bool fz_sim_load_dump(FzSimulator& sim, const char* path, bool allSamples, std::string* error) {
    ParameterImage image{};
    DumpFileReader reader;
    switch (reader.open(path, image)) {
    case DumpReadError::CannotOpen:
    case DumpReadError::NotRegular:
        *error = std::string("cannot open ") + path;
        return false;
    case DumpReadError::Empty:
    case DumpReadError::TooShort:
    case DumpReadError::NotADump:
        *error = std::string(path) + " is no dump file";
        return false;
    default:
        // Like the sampler, which takes any version, as much as the file and its memory hold.
        break;
    }
    reader.read_further_blocks(image);
    const DumpFileHeader& header = reader.header();
    const int parameterBlocks = std::max(reader.parameter_block_count(), 1);
    std::vector<uint8_t> memory(image.bytes, image.bytes + reader.bytes_read());
    const int counted = allSamples ? header.lengthBlocks - parameterBlocks : header.openCount;
    if (reader.bytes_read() == size_t(parameterBlocks) * FzBlockBytes) {
        const std::vector<uint8_t> samples = read_file_blocks(path, parameterBlocks, counted);
        memory.insert(memory.end(), samples.begin(), samples.end());
    }
    // Sample blocks the file lacks are zero, as in the memory of a sampler that holds them.
    const int held = int(memory.size() / FzBlockBytes) - parameterBlocks;
    fz_sim_set_data(sim, header.kind, header.bankCount, header.voiceCount, memory.data(),
                    memory.size(), allSamples ? std::max(held, 0) : header.openCount);
    return true;
}

} // namespace sonavel
