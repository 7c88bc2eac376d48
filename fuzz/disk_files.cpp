#include "disk_files.h"

#include <vector>

#include "disk/disk_image.h"

namespace sonavel {

void read_every_disk_file(const FzDisk& disk) {
    for (const DiskFile& file : disk.files) {
        std::vector<uint8_t> content;
        ParameterImage parameters{};
        DumpReadResult result;
        if (loadable_disk_file(file)) read_disk_dump(disk, file, &content, parameters, &result);
        find_disk_file(disk, file.name);
    }
}

} // namespace sonavel
