#include "shell/map_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bankmap/bank_map_svg.h"
#include "core/dump_reader.h"
#include "core/input_file_name.h"
#include "core/listing_file.h"
#include "shell/file_names.h"

namespace {

constexpr const char* MapOption = "--map";

struct MapRequest {
    bool given = false;
    std::string dumpName, svgName;
};

MapRequest map_request(int argc, char** argv) {
    MapRequest request;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(MapOption, 0) == 0 &&
            (arg.size() == strlen(MapOption) || arg[strlen(MapOption)] == '=')) {
            request.given = true;
            if (arg.size() > strlen(MapOption)) request.svgName = arg.substr(strlen(MapOption) + 1);
        } else if (arg[0] != '-') {
            request.dumpName = arg;
        }
    }
    return request;
}

int fail(const std::string& text) {
    fprintf(stderr, "sonavel: %s\n", text.c_str());
    return 1;
}

bool write_text_file(const std::string& name, const std::string& text) {
    FILE* file = fopen(name.c_str(), "w");
    if (!file) return false;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

} // namespace

int run_map_command(int argc, char** argv) {
    const MapRequest request = map_request(argc, argv);
    if (!request.given) return -1;
    if (request.dumpName.empty()) return fail("--map needs a dump file");
    const std::string dumpName = add_default_extension(request.dumpName, ".FZP");
    const std::string inputName = resolve_input_name(dumpName);
    ParameterImage image{};
    const DumpReadResult read = read_dump_file(inputName, image);
    if (read.error != DumpReadError::None)
        return fail(dumpName + " " + dump_read_error_text(read.error));
    const std::optional<ListingKind> kind = listing_kind(read.header.kind, false);
    const DumpLayout layout = kind ? listing_layout(*kind, read.header) : DumpLayout{};
    if (layout.bankCount == 0) return fail(dumpName + " holds no banks");
    std::vector<BankMap> banks;
    for (int bank = 1; bank <= layout.bankCount; ++bank)
        banks.push_back(read_bank_map(image, layout, bank));
    const std::string svgName =
        request.svgName.empty() ? replace_extension(dumpName, ".svg") : request.svgName;
    std::error_code error;
    if (std::filesystem::equivalent(svgName, inputName, error))
        return fail(svgName + " is the dump itself; name another file for the map");
    if (!write_text_file(svgName,
                         bank_map_svg(banks, std::filesystem::path(dumpName).filename().string())))
        return fail("cannot write " + svgName + ": " + strerror(errno));
    return 0;
}
