// The sample export on any dump file. The first byte picks the file's name (fuzz_dump_name: its
// extension gives the kind a dump without the header is read as); the rest is the file, exported
// into a folder that the next input finds gone.
#include "core/dump_reader.h"
#include "export/sample_export.h"
#include "fuzz_machine.h"

using namespace sonavel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz_start("");
    const std::string name = fuzz_dump_name(data[0]);
    fuzz_write_file(name, data + 1, size - 1);
    static ParameterImage image;
    clear_parameter_image(image);
    const DumpReadResult read = read_dump_file(name, image);
    if (read.error != DumpReadError::None) return 0;
    const ExportSource source{&image, read.header, read.blocksRead, name, name, nullptr};
    const ExportPlan plan = plan_export(source);
    for (bool replace : {false, true}) run_export(source, plan, "out", replace, nullptr);
    return 0;
}
