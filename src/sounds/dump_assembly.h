// A build plan, its samples decoded, as the parameter blocks and sample blocks of a dump. The
// samples lie back to back in wave memory from address 0, in the order the plan holds them, each
// voice's addresses pointing into its sample's stretch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/dump_header.h"
#include "core/parameter_image.h"
#include "sounds/build_plan.h"

namespace sonavel {

struct AssembledDump {
    std::unique_ptr<ParameterImage> image = std::make_unique<ParameterImage>();
    int parameterBlocks = 0;
    std::vector<uint8_t> wave; // the sample blocks' bytes, 16-bit little-endian
};

// The dump of kind (full, bank or voice) that plays plan: a bank dump holds its first bank, a
// voice dump its first voice.
AssembledDump assemble_dump(const BuildPlan& plan, DumpKind kind);

// The sampler's rate code of a rate in Hz (36000, 18000, 9000).
int rate_code(int rate);

} // namespace sonavel
