#include "disk/disk_image_writer.h"

#include <strings.h>

#include <string_view>

#include "disk/hfe_encoder.h"

namespace sonavel {

DiskImageForm image_form_for_name(const std::string& path) {
    constexpr const char* HfeEnding = ".hfe";
    const size_t ending = 4;
    return path.size() > ending && strcasecmp(path.c_str() + path.size() - ending, HfeEnding) == 0
               ? DiskImageForm::Hfe
               : DiskImageForm::Raw;
}

DumpWriteResult write_disk_image(const std::string& path, const FzDisk& disk, DiskImageForm form,
                                 const TemporaryFileWatch* watch) {
    const auto write = [&](const DiskBytes& bytes) {
        return write_whole_file(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            watch);
    };
    return form == DiskImageForm::Hfe ? write(encode_hfe(disk.sectors.data()))
                                      : write(disk.sectors);
}

} // namespace sonavel
