// Disk image files (raw .img or .hfe) and the names that pick a file in one: DISK.IMG:NAME (the
// name as on the disk, ignoring case and trailing blanks) or DISK.IMG:N (the Nth file of the
// directory, from 1).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/dump_reader.h"
#include "disk/fz_disk.h"
#include "disk/hfe_image.h"

namespace sonavel {

// The most of a file an image can use: an HFE's track table and tracks start at 16-bit block
// numbers and have 16-bit lengths.
constexpr size_t MaxDiskImageFileBytes = size_t(0xFFFF) * HfeBlockSize + 0xFFFF;

struct DiskImageName {
    std::string path;     // the image file
    std::string selector; // what follows the ':'; empty when no file is named
};

// The image and file an input name gives, when it names a .img or .hfe file (in any case);
// none for every other name.
std::optional<DiskImageName> disk_image_name(const std::string& input);

// Reads the image at path, raw or HFE (told by its signature), and its directory. Only regular
// files are read, and of a larger file only the first MaxDiskImageFileBytes.
DiskError open_disk_image(const std::string& path, FzDisk& disk);
// The same for an image already in memory; a raw image's bytes become the disk's sectors.
DiskError read_disk_image(DiskBytes bytes, FzDisk& disk);
DiskError read_disk_image(const std::vector<uint8_t>& bytes, FzDisk& disk);

// The file a selector names, or null; null also for a name that two files share.
const DiskFile* find_disk_file(const FzDisk& disk, const std::string& selector);

// The file that name.selector picks in disk, or why there is none: no such file, or a name that
// several files share (each is then named by its place, DISK.IMG:N).
struct DiskFileChoice {
    const DiskFile* file = nullptr;
    std::string refusal;
};
DiskFileChoice select_disk_file(const FzDisk& disk, const DiskImageName& name, NameForm form);

// The loadable file name.selector picks into file; else why there is none ("the disk holds no file
// X", "Sequence files hold no parameter data"). A damaged file is picked: reading it names the
// damage.
std::string pick_disk_file(const FzDisk& disk, const DiskImageName& name, const DiskFile** file,
                           NameForm form);

// The name what is written for file goes by (an export's folder): its name on the disk, with its
// place in the directory after a '-' when another file of the disk has the same name.
std::string disk_file_label(const FzDisk& disk, const DiskFile& file);

// Reads file's content as a dump of the kind its type says into image: content receives the bytes
// (the dump's sample blocks stay there), result what the core reader found. A content that ends
// among its sample blocks reads as such a dump file does: see disk_dump_missing_blocks.
DiskError read_disk_dump(const FzDisk& disk, const DiskFile& file, std::vector<uint8_t>* content,
                         ParameterImage& image, DumpReadResult* result);

// The sample blocks that the header of a dump read from a disk file counts and its content of
// contentBytes lacks.
int disk_dump_missing_blocks(const DumpReadResult& result, size_t contentBytes);

// A dump read from the file of a disk image that a name such as DISK.IMG:NAME picks.
struct NamedDiskDump {
    std::string fileName; // as on the disk
    std::string label;    // see disk_file_label
    std::vector<uint8_t> content;
    DumpReadResult result;
    std::vector<std::string> headDisagreement; // see head_counters_disagreement, in glyphs
    int missingSampleBlocks = 0;
};

// Reads the image (its name resolved as input names are) and the file name.selector picks into
// image and dump; empty, or what went wrong, after the image's name ("DISK.IMG: sector 9 is
// unreadable"). Its texts are for standard error: they name the file in glyphs.
std::string read_named_disk_dump(const DiskImageName& name, ParameterImage& image,
                                 NamedDiskDump* dump);

} // namespace sonavel
