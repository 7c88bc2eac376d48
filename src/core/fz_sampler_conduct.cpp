#include "core/fz_sampler_conduct.h"

#include <algorithm>

#include "core/fz_messages.h"

namespace sonavel {

FzSamplerConduct fz_sampler_conduct(int banks, int voices, int sampleBlocks) {
    return {fz_transfer_blocks(banks, voices), std::max(1, banks + (voices + 3) / 4), sampleBlocks};
}

} // namespace sonavel
