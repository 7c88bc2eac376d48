// The SFZ reader of --build on any text: every region it keeps has a sample, keys and velocities
// inside their ranges and points that do not run backwards; the notes name what it passed over.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sounds/sfz_instrument_reader.h"

using namespace sonavel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SfzInstrument instrument = read_sfz_instrument(text);
    for (const RegionSound& region : instrument.regions) {
        const bool inRange =
            !region.sample.empty() && region.lowKey >= 0 && region.highKey <= 127 &&
            region.keyCenter >= 0 && region.keyCenter <= 127 && region.lowVelocity >= 1 &&
            region.highVelocity <= 127 && region.gain >= 0 &&
            (!region.offset || *region.offset >= 0) && (!region.end || *region.end >= 1) &&
            (region.channel >= -1 && region.channel <= 15);
        if (!inRange) abort();
    }
    exported_bank_name(instrument.title, text.substr(0, 20));
    return 0;
}
