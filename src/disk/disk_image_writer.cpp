#include "disk/disk_image_writer.h"

#include <strings.h>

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
    return form == DiskImageForm::Hfe
               ? write_synced_file(path, encode_hfe(disk.sectors.data()), watch)
               : write_synced_file(path, disk.sectors, watch);
}

} // namespace sonavel
