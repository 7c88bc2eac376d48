// The dump loader on any file. The first byte picks the file's name (fuzz_dump_name: its extension
// gives the kind a dump without the header is read as) and, with bit 7, a file named at start-up
// rather than chosen in a session; the rest is the file.
#include "data/dump_file.h"
#include "fuzz_machine.h"

using namespace sonavel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Keys enough for every failure box, so that the loader finishes and closes its file.
    fuzz_start("Enter Enter Enter");
    const std::string name = fuzz_dump_name(data[0]);
    const bool atStartUp = data[0] & 0x80;
    fuzz_write_file(name, data + 1, size - 1);
    fuzz_run([&] { load_dump_file(name.c_str(), atStartUp); });
    return 0;
}
