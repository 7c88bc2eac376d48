// What the sampler does in a transfer that no source here settles, in one place: the host's
// transfers and the simulated sampler both follow it. Each part says what it rests on; "inferred"
// marks what no document or recorded exchange shows.
#pragma once

namespace sonavel {

struct FzSamplerConduct {
    // The blocks a download of the parameters alone takes: the first block, at least one bank
    // block and a block for every four voices. Rests on the host this program follows, which asks
    // for this many and then leaves the sampler in its DATA ERROR state: the sampler was still
    // sending. With sample blocks in its memory the last of these is taken to be the first
    // sample block (inferred, from parameterBlocks).
    int parameterDownloadBlocks;
    // The parameter blocks the sampler sends before its sample blocks, and takes before them in
    // an upload: the bank blocks, then the voices four to a block, at least one block. Inferred:
    // the dumps its transfer program wrote over MIDI hold exactly these and then the sample
    // blocks, their counters at 1008-1013 of the first block matching the files to the block; an
    // upload of a loaded dump has always sent these.
    int parameterBlocks;
    // The sample blocks after them: the word in bytes 9-12 of the sampler's OPEN (known: the
    // same word as the dump header's at offset 12, which the sampler's transfer program wrote as
    // the sample blocks after the parameter blocks).
    int sampleBlocks;
    // Every download starts at the sampler's first block: its REQUEST names no block (bytes 6 and
    // 7 are 0x7F whenever it is sent), so going on after a failed download receives the blocks
    // already held once more (inferred). The same holds for an upload.
};

// The conduct for an OPEN that announces these counts and this word.
FzSamplerConduct fz_sampler_conduct(int banks, int voices, int sampleBlocks);

} // namespace sonavel
