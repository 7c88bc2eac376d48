// The HFE decoder on any file (header, track table and MFM bit streams), then every file's content
// read out of the disk it decodes to.
#include <cstring>

#include "disk/disk_image.h"
#include "disk/hfe_image.h"
#include "disk_files.h"

using namespace sonavel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The signature is given, so that the runs spend their time in the decoder.
    std::vector<uint8_t> hfe(data, data + size);
    if (hfe.size() >= 8) memcpy(hfe.data(), HfeSignature, 8);
    FzDisk disk;
    if (read_disk_image(hfe, disk).kind == DiskError::None) read_every_disk_file(disk);
    return 0;
}
