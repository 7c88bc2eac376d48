#include "sounds/sound_fixture.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/dump_reader.h"
#include "core/listing_file.h"

namespace sonavel {

BuildOutcome run_build(const BuildRequest& request) {
    BuildOutcome outcome;
    char* out = nullptr;
    char* err = nullptr;
    size_t outSize = 0, errSize = 0;
    FILE* outStream = open_memstream(&out, &outSize);
    FILE* errStream = open_memstream(&err, &errSize);
    outcome.status = run_build_command(request, outStream, errStream);
    EXPECT_EQ(fclose(outStream), 0);
    EXPECT_EQ(fclose(errStream), 0);
    outcome.out.assign(out, outSize);
    outcome.err.assign(err, errSize);
    free(out);
    free(err);
    return outcome;
}

ReadDump::ReadDump(const std::string& path) {
    const DumpReadResult result = read_dump_file(path, image);
    if (result.error != DumpReadError::None) return;
    header = result.header;
    const std::optional<ListingKind> kind = listing_kind(header.kind, false);
    if (!kind) return;
    layout = listing_layout(*kind, header);
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    const size_t first = size_t(result.blocksRead) * ImageBlockSize;
    for (size_t at = first; at + 1 < bytes.size(); at += 2)
        pool.push_back(int16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8));
    read = true;
}

std::vector<int16_t> ReadDump::wave(const VoiceRecord& voice) const {
    if (voice.waveStart < 0 || voice.waveEnd < voice.waveStart ||
        size_t(voice.waveEnd) > pool.size())
        return {};
    return {pool.begin() + voice.waveStart, pool.begin() + voice.waveEnd};
}

void write_test_wav(const std::string& path, const WavRecipe& recipe) {
    SF_INFO info{};
    info.samplerate = recipe.rate;
    info.channels = recipe.channels;
    info.format = recipe.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // Floating point samples at their usual full scale of 1, not at 32768.
    sf_command(file, SFC_SET_SCALE_INT_FLOAT_WRITE, nullptr, SF_TRUE);
    if (recipe.unityNote >= 0) {
        SF_INSTRUMENT instrument{};
        instrument.basenote = char(recipe.unityNote);
        instrument.detune = char(recipe.detuneCents);
        instrument.velocity_hi = 127;
        instrument.key_hi = 127;
        if (recipe.loopEnd > recipe.loopStart) {
            instrument.loop_count = 1;
            instrument.loops[0].mode = SF_LOOP_FORWARD;
            instrument.loops[0].start = unsigned(recipe.loopStart);
            instrument.loops[0].end = unsigned(recipe.loopEnd);
        }
        ASSERT_EQ(sf_command(file, SFC_SET_INSTRUMENT, &instrument, sizeof instrument), SF_TRUE);
    }
    const sf_count_t frames = sf_count_t(recipe.samples.size()) / recipe.channels;
    EXPECT_EQ(sf_writef_short(file, recipe.samples.data(), frames), frames);
    sf_close(file);
}

std::vector<int16_t> sine(int frames, double period) {
    std::vector<int16_t> samples(frames);
    for (int i = 0; i < frames; i++)
        samples[i] = int16_t(std::lround(12000 * std::sin(2 * M_PI * i / period)));
    return samples;
}

} // namespace sonavel
