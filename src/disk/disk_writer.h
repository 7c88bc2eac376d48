// Changes to a disk held in memory: an empty disk, and files added, deleted and renamed. Each
// change keeps the directory, the allocation table and the file heads exact and reads the
// directory again; a change that is refused leaves the disk as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "disk/fz_disk.h"

namespace sonavel {

// An empty disk named name (one that disk_name_refusal lets pass): the system sectors, every other
// sector FreeSectorFill.
FzDisk empty_disk(const std::string& name);

// Why disk may not be written, naming its damage: unreadable sectors, a file that cannot be read,
// an allocation table that disagrees with the files; empty when it may be.
std::string disk_write_refusal(const FzDisk& disk);

// A file to put on a disk: its name (in disk form), its type and its content, a dump file's bytes
// for the four dump types (the kind of a dump with the header is its header's).
struct NewDiskFile {
    std::string name;
    DiskFileType type;
    const uint8_t* bytes;
    size_t size;
};

// What a change did: refusal is empty when it was made; notes tell what it changed beyond what
// was asked.
struct DiskChange {
    std::string refusal;
    std::vector<std::string> notes;
    bool nameTaken = false; // refused for a name that another file has
};

// Adds file under a free directory entry. A file of the same name is replaced when replace is
// set; else the change is refused. Also refused: a name the sampler's names cannot be, a content
// that is no whole dump of its kind, a full directory, and a file the free sectors cannot hold
// ("needs 1,043 sectors: 1,042 blocks and its head; the disk has 900 free").
DiskChange add_disk_file(FzDisk& disk, const NewDiskFile& file, bool replace);

// Removes the file of directory entry entry; its sectors are freed and filled as free sectors are.
void delete_disk_file(FzDisk& disk, int entry);

// Gives the file of directory entry entry a new name (in disk form); a file that has that name
// already is deleted when replace is set, else the change is refused.
DiskChange rename_disk_file(FzDisk& disk, int entry, const std::string& name, bool replace);

} // namespace sonavel
