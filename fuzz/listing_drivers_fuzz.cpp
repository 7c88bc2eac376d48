// The six listing drivers writing a whole listing of any image, and the listing -L writes of any
// dump file. The first byte picks which. With bit 6 clear: the driver (the byte modulo 6), wide
// mode (0x10), and a listing started at the command prompt instead of by -L (0x20); the rest is the
// image with its header copy at offset 1000. With bit 6 set: the dump file's name (fuzz_dump_name),
// -C (0x08), -W (0x10) and a listing name of its own (0x20); the rest is the file, listed as the
// program lists it: without its screen, or through its start when it must show one (the file does
// not load).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "fuzz_machine.h"
#include "session/listing_stream.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "shell/listing_drivers.h"

using namespace sonavel;

namespace {

void run_driver(uint8_t choice, const uint8_t* image, size_t size) {
    fuzz_start("");
    std::memcpy(parameterImage.bytes, image, std::min<size_t>(size, ImageSize));
    std::memcpy(&dumpHeader, parameterImage.bytes + HeaderOffset, sizeof dumpHeader);
    // As a listing runs: its mode set, paging off, the listing file open.
    shellState.listingMode = ListingMode::Named;
    if (choice & 0x20) shellState.listingSwitch = ListingRunning;
    viewState.wideMode = choice & 0x10;
    viewState.pagingActive = false;
    viewState.voiceDetailHalf = 1;
    listing_set_file(std::fopen("/dev/null", "w"));
    fuzz_run([&] { run_listing_driver(ListingDriver(choice % 6)); });
}

void run_listing_option(uint8_t choice, const uint8_t* file, size_t size) {
    // Keys for the program's start: past a failure box, out of the input menu, and out.
    fuzz_start("Enter Esc y Enter Esc y Esc Esc");
    const std::string name = fuzz_dump_name(choice);
    fuzz_write_file(name, file, size);
    std::vector<std::string> arguments;
    if (choice & 0x08) arguments.push_back("-C");
    if (choice & 0x10) arguments.push_back("-W");
    arguments.push_back(choice & 0x20 ? "-LLISTING.TXT" : "-L");
    arguments.push_back(name);
    fuzz_list_or_start(arguments);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] & 0x40)
        run_listing_option(data[0], data + 1, size - 1);
    else
        run_driver(data[0], data + 1, size - 1);
    return 0;
}
