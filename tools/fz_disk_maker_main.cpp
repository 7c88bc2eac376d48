// fz-disk-maker [-content-only] [-headless] [-damage SECTOR] OUTPUT DUMP...: writes a disk image
// holding the dump files, made by the disk writer of sonavel --put, each under its file name
// without the extension, the disk under OUTPUT's. OUTPUT ending in .hfe gives an HFE image, else
// a raw one.
//   -content-only  file heads as the other writers in circulation make them: content sectors
//                  only, voices counted before banks
//   -headless      the dumps go on the disk as the sampler writes them: without the header
//   -damage N      (HFE) spoils the data CRC of logical sector N; may be repeated
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/dump_writer.h"
#include "core/headless_dump.h"
#include "disk/disk_format.h"
#include "disk/disk_head_convention.h"
#include "disk/disk_image_writer.h"
#include "disk/disk_names.h"
#include "disk/disk_writer.h"
#include "disk/hfe_encoder.h"

using namespace sonavel;

namespace {

int fail(const std::string& text) {
    fprintf(stderr, "fz-disk-maker: %s\n", text.c_str());
    return 1;
}

std::string stem_name(const std::string& path) {
    const std::string stem = std::filesystem::path(path).filename().string();
    return disk_name_form(stem.substr(0, std::min(stem.find('.'), size_t(DiskNameLength))));
}

} // namespace

int main(int argc, char** argv) {
    bool contentOnly = false, headless = false;
    std::vector<int> damaged;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-'; ++arg) {
        if (strcmp(argv[arg], "-content-only") == 0)
            contentOnly = true;
        else if (strcmp(argv[arg], "-headless") == 0)
            headless = true;
        else if (strcmp(argv[arg], "-damage") == 0 && arg + 1 < argc)
            damaged.push_back(atoi(argv[++arg]));
        else
            break;
    }
    if (argc - arg < 2) {
        fprintf(stderr, "usage: fz-disk-maker [-content-only] [-headless] [-damage SECTOR] "
                        "OUTPUT DUMP...\n");
        return 2;
    }
    const std::string output = argv[arg++];
    FzDisk disk = empty_disk(stem_name(output));
    for (; arg < argc; ++arg) {
        std::ifstream in(argv[arg], std::ios::binary);
        const std::optional<DumpKind> kind = kind_for_extension(argv[arg]);
        if (!in || !kind) return fail(std::string("cannot read ") + argv[arg] + " as a dump file");
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        if (headless) bytes = sampler_form(std::move(bytes));
        const DiskChange change = add_disk_file(
            disk, {stem_name(argv[arg]), DiskFileType(*kind), bytes.data(), bytes.size()}, false);
        if (!change.refusal.empty()) return fail(std::string(argv[arg]) + ": " + change.refusal);
    }
    if (contentOnly) use_content_only_heads(disk);
    const DiskBytes image = image_form_for_name(output) == DiskImageForm::Hfe
                                ? encode_hfe(disk.sectors.data(), damaged)
                                : disk.sectors;
    const DumpWriteResult written = write_whole_file(
        output, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    if (written.error != DumpWriteError::None)
        return fail("cannot write " + output + ": " + dump_write_error_text(written.error));
    return 0;
}
