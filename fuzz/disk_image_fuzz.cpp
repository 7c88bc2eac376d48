// A disk image opened by its name, as the program opens one. The first byte picks the image's name
// (bits 0-1: .img or .hfe, in either case), how a file in it is picked (bits 2-3: none, :N, :NAME
// as on the disk, or typed in lower case with blanks after it) and who reads it (bits 4-5): the
// disk layer alone (every file when none is picked), the program's loader (its menu of files when
// none is picked) or the program with -L (the directory when none is picked). The second byte is
// the file's number: N, the file whose name is typed, or the menu line chosen. The rest is the
// image, padded with zeros or cut to a disk's size, or with bit 7 as it is.
#include <cctype>
#include <string>
#include <vector>

#include "disk/disk_image.h"
#include "disk_files.h"
#include "fuzz_machine.h"
#include "session/shell_state.h"
#include "shell/disk_input.h"

using namespace sonavel;

namespace {

const char* const imageNames[] = {"DISK.IMG", "disk.img", "DISK.HFE", "Disk.Hfe"};

enum Pick { NoPick, ByNumber, ByName, ByTypedName };
enum Reader { DiskLayer, Loader, Listing };

// What follows the ':' of the input name; empty when no file is picked.
std::string selector(Pick pick, uint8_t number, const std::vector<uint8_t>& image) {
    if (pick == NoPick) return "";
    // Up to two digits: numbers past the directory's end too.
    if (pick == ByNumber) return std::to_string(number % 100);
    FzDisk disk;
    if (read_disk_image(image, disk).kind != DiskError::None || disk.files.empty())
        return "NO FILE";
    std::string name = disk.files[number % disk.files.size()].name;
    if (pick == ByTypedName) {
        for (char& c : name) c = char(tolower(static_cast<unsigned char>(c)));
        name += "  ";
    }
    return name;
}

void read_by_disk_layer(const std::string& path, const std::string& input) {
    const DiskImageName name = *disk_image_name(input);
    if (name.selector.empty()) {
        FzDisk disk;
        if (open_disk_image(path, disk).kind == DiskError::None) read_every_disk_file(disk);
        return;
    }
    ParameterImage parameters;
    NamedDiskDump dump;
    read_named_disk_dump(name, parameters, &dump);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t choice = data[0], number = data[1];
    std::vector<uint8_t> image(data + 2, data + size);
    if (!(choice & 0x80)) image.resize(DiskImageBytes);
    const std::string path = imageNames[choice & 3];
    const std::string picked = selector(Pick(choice >> 2 & 3), number, image);
    std::string input = path + (picked.empty() ? "" : ":" + picked);

    // In the menu, down to the file's line and Enter; Enter for every failure box.
    std::string keys;
    for (int line = 0; line < number % 64; ++line) keys += "Down ";
    fuzz_start(keys + "Enter Enter Enter");
    fuzz_write_file(path, image.data(), image.size());
    switch ((choice >> 4 & 3) % 3) {
    case DiskLayer:
        read_by_disk_layer(path, input);
        break;
    case Loader:
        shellState.inputFileName = input;
        fuzz_run([] { load_disk_input(); });
        break;
    case Listing:
        fuzz_list_or_start({"-L", input});
        break;
    }
    return 0;
}
