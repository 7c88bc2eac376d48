#include "disk/disk_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "disk/disk_format.h"
#include "disk/disk_head_convention.h"
#include "disk/disk_writer.h"
#include "disk/hfe_encoder.h"

namespace sonavel {

const char* const exampleNames[4] = {"DEMO.FZF", "BANK.FZB", "VOICE.FZV", "EFFECT.FZE"};

std::vector<uint8_t> example_bytes(const std::string& fileName) {
    std::ifstream in(std::string(SONAVEL_SOURCE_DIR) + "/examples/" + fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<DiskFileToMake> example_disk_files(bool headless) {
    const DiskFileType types[] = {DiskFullFile, DiskBankFile, DiskVoiceFile, DiskEffectFile};
    std::vector<DiskFileToMake> files;
    for (size_t i = 0; i < std::size(exampleNames); ++i) {
        const std::string file = exampleNames[i];
        std::vector<uint8_t> bytes = example_bytes(file);
        files.push_back({file.substr(0, file.find('.')), types[i],
                         headless ? sampler_form(std::move(bytes)) : std::move(bytes)});
    }
    return files;
}

std::vector<uint8_t> make_disk_image(const std::string& diskName,
                                     const std::vector<DiskFileToMake>& files,
                                     HeadConvention convention) {
    FzDisk disk = empty_disk(diskName);
    for (const DiskFileToMake& file : files) {
        const DiskChange change = add_disk_file(
            disk, {file.name, file.type, file.content.data(), file.content.size()}, false);
        EXPECT_EQ(change.refusal, "") << file.name;
    }
    if (convention == HeadConvention::ContentOnly) use_content_only_heads(disk);
    return {disk.sectors.begin(), disk.sectors.end()};
}

std::vector<uint8_t> hfe_image(const std::vector<uint8_t>& raw, const std::vector<int>& damaged) {
    const DiskBytes hfe = encode_hfe(raw.data(), damaged);
    return {hfe.begin(), hfe.end()};
}

std::vector<uint8_t> headless_copy(std::vector<uint8_t> dump, bool clearCounters) {
    memset(dump.data() + 1000, 0, clearCounters ? 16 : 4);
    return dump;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string listing_pages(const std::string& listing) {
    size_t at = 0;
    for (int line = 0; line < 4 && at != std::string::npos; ++line) at = listing.find('\n', at + 1);
    return at == std::string::npos ? "" : listing.substr(at);
}

void write_example_disks(const std::string& rawPath, const std::string& hfePath) {
    write_bytes(rawPath,
                make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst));
    write_bytes(hfePath, hfe_image(make_disk_image("EXAMPLES", example_disk_files(true),
                                                   HeadConvention::ContentOnly)));
}

} // namespace sonavel
