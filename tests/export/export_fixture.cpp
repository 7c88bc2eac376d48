#include "export/export_fixture.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include "core/dump_maker.h"
#include "core/dump_reader.h"

namespace sonavel {

ExportedDump::ExportedDump(const ProgramFolder& folder, const std::string& description,
                           const std::string& name) {
    const std::string path = folder.file(name);
    EXPECT_EQ(write_dump(description, path), "");
    const DumpReadResult read = read_dump_file(path, image);
    EXPECT_EQ(read.error, DumpReadError::None);
    source = {&image, read.header, read.blocksRead, path, name};
    plan = plan_export(source);
}

ExportResult ExportedDump::run(const ProgramFolder& folder, bool replace) const {
    return run_export(source, plan, folder.file("out"), replace, nullptr);
}

WavContents read_wav(const std::string& path) {
    WavContents wav;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return wav;
    wav.opened = true;
    wav.rate = info.samplerate;
    wav.channels = info.channels;
    wav.format = info.format;
    wav.samples.resize(info.frames);
    sf_readf_short(file, wav.samples.data(), info.frames);
    SF_CHUNK_INFO chunk{};
    memcpy(chunk.id, "smpl", 4);
    chunk.id_size = 4;
    if (SF_CHUNK_ITERATOR* at = sf_get_chunk_iterator(file, &chunk)) {
        if (sf_get_chunk_size(at, &chunk) == SF_ERR_NO_ERROR) {
            wav.samplerChunk.resize(chunk.datalen);
            chunk.data = wav.samplerChunk.data();
            sf_get_chunk_data(at, &chunk);
        }
    }
    sf_close(file);
    return wav;
}

uint32_t word_at(const std::vector<uint8_t>& bytes, int n) {
    if (bytes.size() < 4 * size_t(n) + 4) return 0xDEADBEEF;
    return bytes[4 * n] | bytes[4 * n + 1] << 8 | bytes[4 * n + 2] << 16 |
           uint32_t{bytes[4 * n + 3]} << 24;
}

} // namespace sonavel
