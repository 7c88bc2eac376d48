#include "disk/disk_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "core/dump_reader.h"
#include "disk/disk_allocation.h"
#include "disk/disk_format.h"
#include "disk/disk_names.h"

namespace sonavel {

namespace {

// The counters a dump's content takes on the disk.
constexpr size_t CountersOffset = 1008, CountersEnd = 1014;

uint8_t* sector_at(FzDisk& disk, int sector) {
    return disk.sectors.data() + size_t(sector) * DiskSectorSize;
}

uint8_t* entry_at(FzDisk& disk, int entry) {
    return sector_at(disk, DirectorySector) + size_t(entry - 1) * DirectoryEntrySize;
}

std::string counted_of(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The sectors a file holds, its head first.
std::vector<int> held_sectors(const FzDisk& disk, const DiskFile& file) {
    std::vector<int> sectors;
    file_sectors(disk, file, &sectors);
    sectors.insert(sectors.begin(), file.headSector);
    return sectors;
}

const DiskFile* file_of_entry(const FzDisk& disk, int entry) {
    for (const DiskFile& file : disk.files)
        if (file.entry == entry) return &file;
    return nullptr;
}

std::string file_named(const DiskFile& file) {
    return "file " + std::to_string(file.entry) + " (" + file.name + ")";
}

// The first sectors of a list, and how many more there are.
std::string sector_list(const std::vector<int>& sectors) {
    constexpr size_t Shown = 8;
    std::string text = sectors.size() == 1 ? "sector" : "sectors";
    for (size_t i = 0; i < std::min(sectors.size(), Shown); ++i)
        text += (i == 0 ? " " : ", ") + std::to_string(sectors[i]);
    if (sectors.size() > Shown) text += " and " + std::to_string(sectors.size() - Shown) + " more";
    return text;
}

std::string allocation_refusal(const FzDisk& disk) {
    // Who holds each sector: -1 none, 0 the system, else the file's directory entry.
    std::vector<int> holder(DiskSectors, -1);
    for (int sector = 0; sector < SystemSectors; ++sector) holder[size_t(sector)] = 0;
    for (const DiskFile& file : disk.files)
        for (int sector : held_sectors(disk, file)) {
            int& held = holder[size_t(sector)];
            if (held >= 0)
                return "sector " + std::to_string(sector) + " is held by " + file_named(file) +
                       " and by " +
                       (held == 0 ? std::string("the system")
                                  : file_named(*file_of_entry(disk, held)));
            held = file.entry;
        }
    std::vector<int> unmarked, unheld;
    for (int sector = 0; sector < DiskSectors; ++sector) {
        const bool marked = sector_in_use(disk, sector), held = holder[size_t(sector)] >= 0;
        if (held && !marked) unmarked.push_back(sector);
        if (marked && !held) unheld.push_back(sector);
    }
    if (!unmarked.empty())
        return "the allocation table marks " + sector_list(unmarked) + " free, which files hold";
    if (!unheld.empty())
        return "the allocation table marks " + sector_list(unheld) + " in use, which no file holds";
    return "";
}

// A dump's header as the reader finds it in its content, or why the content is no whole dump.
struct DumpContent {
    DumpFileHeader header{};
    bool headless = false;
    std::string refusal;
};

DumpContent read_dump_content(const uint8_t* bytes, size_t size, DiskFileType type) {
    auto image = std::make_unique<ParameterImage>();
    DumpFileReader reader;
    DumpReadError error = reader.open_bytes(bytes, size, DumpKind(type), *image);
    if (error == DumpReadError::None) error = reader.read_further_blocks(*image);
    DumpContent content{reader.header(), reader.headless(), ""};
    if (error == DumpReadError::Incomplete)
        content.refusal = "ends among its parameter blocks";
    else if (error != DumpReadError::None)
        content.refusal = dump_read_error_text(error);
    else if (content.header.kind > EffectDump)
        content.refusal = "is a dump of unknown kind " + std::to_string(content.header.kind);
    else if (const int missing = reader.missing_sample_blocks(); missing > 0)
        content.refusal = "lacks " + std::to_string(missing) + " of its " +
                          counted_of(dump_counts(content.header).sampleBlocks, "sample block") +
                          "; a disk file holds a whole dump";
    return content;
}

// What the sampler's counters at 1008 to 1013 of a dump's first block take the place of, when it
// is more than a dump file's header gives back on extraction (voices, length, an open count of 0);
// empty when nothing.
std::string counters_lost(const uint8_t* firstBlock, const DumpFileHeader& header, bool headless,
                          const DumpCounts& counts) {
    if (!headless) {
        if (header.openCount != 0 && header.openCount != counts.sampleBlocks)
            return "its header's open count " + std::to_string(header.openCount) +
                   " is not kept: a disk file counts its sample blocks there";
        return header.unused9 != 0 ? "its header's byte 1009 is not kept" : "";
    }
    uint8_t counted[CountersEnd - CountersOffset];
    memcpy(counted, firstBlock + CountersOffset, sizeof counted);
    std::vector<uint8_t> written(firstBlock, firstBlock + CountersEnd);
    write_content_counters(written.data(), counts);
    if (memcmp(counted, written.data() + CountersOffset, sizeof counted) == 0) return "";
    return "its counters at 1008 to 1013 now count what it holds: " +
           counted_of(counts.voices, "voice") + ", " + counted_of(counts.lengthBlocks, "block") +
           " and " + counted_of(counts.sampleBlocks, "sample block");
}

// What goes into a file's content sectors: size bytes of bytes, its first block (as far as it
// goes) taken from first instead, which holds the counters the disk keeps.
struct FileContent {
    const uint8_t* bytes;
    size_t size;
    std::array<uint8_t, DiskSectorSize> first{};
};

// Puts content into the sectors of ranges after the head, the last one padded with zeros.
void write_content(FzDisk& disk, const std::vector<SectorRange>& ranges,
                   const FileContent& content) {
    size_t at = 0;
    for (const SectorRange& range : ranges)
        for (int sector = range.first; sector <= range.last; ++sector) {
            mark_sector(disk, sector, true);
            if (sector == ranges[0].first) continue; // the head
            uint8_t* bytes = sector_at(disk, sector);
            const size_t taken = std::min<size_t>(DiskSectorSize, content.size - at);
            memcpy(bytes, at == 0 ? content.first.data() : content.bytes + at, taken);
            memset(bytes + taken, 0, DiskSectorSize - taken);
            at += taken;
        }
}

// The entries of the files other than that of entry except that are named name, or a refusal when
// they may not be replaced.
DiskChange name_clash(const FzDisk& disk, const std::string& name, int except, bool replace,
                      std::vector<int>* replaced) {
    for (const DiskFile& file : disk.files)
        if (file.entry != except && disk_name_form(file.name) == name)
            replaced->push_back(file.entry);
    if (replaced->empty()) return {};
    if (!replace) return {"the disk holds a file named " + name + " already", {}, true};
    if (replaced->size() > 1)
        return {std::to_string(replaced->size()) + " files are named " + name +
                    "; delete them by their places first",
                {}};
    return {};
}

DiskChange add_file(FzDisk& disk, const NewDiskFile& file) {
    FileContent content{file.bytes, file.size};
    memcpy(content.first.data(), file.bytes, std::min<size_t>(file.size, DiskSectorSize));
    DiskFileType type = file.type;
    DumpCounts counts{};
    std::vector<std::string> notes;
    if (type <= DiskEffectFile) {
        const DumpContent dump = read_dump_content(file.bytes, file.size, type);
        if (!dump.refusal.empty()) return {dump.refusal, {}};
        type = DiskFileType(dump.header.kind);
        counts = dump_counts(dump.header);
        const size_t dumpBytes = size_t(counts.lengthBlocks) * DiskSectorSize;
        if (content.size > dumpBytes) {
            notes.push_back("the " + std::to_string(content.size - dumpBytes) +
                            " bytes after its dump's last block are left out");
            content.size = dumpBytes;
        }
        if (std::string lost =
                counters_lost(content.first.data(), dump.header, dump.headless, counts);
            !lost.empty())
            notes.push_back(lost);
        write_content_counters(content.first.data(), counts);
    } else if (content.size == 0) {
        return {"is empty", {}};
    }
    int entry = 0;
    for (int candidate = 1; candidate <= DirectoryEntries && !entry; ++candidate)
        if (entry_at(disk, candidate)[0] == 0) entry = candidate;
    if (!entry)
        return {"does not go on the disk: its directory is full (" +
                    std::to_string(DirectoryEntries) + " files)",
                {}};
    const int blocks = int((content.size + DiskSectorSize - 1) / DiskSectorSize);
    const std::vector<SectorRange> ranges = allocate_sectors(disk, blocks + 1);
    if (ranges.empty()) {
        const std::string needs = "needs " + counted_of(blocks + 1, "sector") + " (" +
                                  counted_of(blocks, "block") + " and its head)";
        if (blocks + 1 > disk.freeSectors)
            return {"does not fit: it " + needs + ", the disk has " +
                        std::to_string(disk.freeSectors) + " free",
                    {}};
        return {"does not fit: it " + needs + ", and the disk's free sectors lie in more than " +
                    std::to_string(FileHeadRanges) + " places",
                {}};
    }
    write_content(disk, ranges, content);
    write_file_head(sector_at(disk, ranges[0].first), ranges, counts);
    uint8_t* bytes = entry_at(disk, entry);
    memset(bytes, 0, DirectoryEntrySize);
    write_name_field(bytes, file.name);
    bytes[12] = uint8_t(type);
    bytes[14] = uint8_t(ranges[0].first);
    bytes[15] = uint8_t(ranges[0].first >> 8);
    read_directory(disk);
    return {"", notes};
}

} // namespace

FzDisk empty_disk(const std::string& name) {
    FzDisk disk;
    disk.sectors.assign(DiskImageBytes, FreeSectorFill);
    write_empty_system_sectors(disk.sectors.data(), name);
    read_directory(disk);
    return disk;
}

std::string disk_write_refusal(const FzDisk& disk) {
    if (!disk.unreadable.empty())
        return sector_list(disk.unreadable) + (disk.unreadable.size() == 1 ? " is" : " are") +
               " unreadable";
    for (const DiskFile& file : disk.files)
        if (file.damage.kind != DiskError::None)
            return file_named(file) + ": " + disk_error_text(file.damage);
    return allocation_refusal(disk);
}

DiskChange add_disk_file(FzDisk& disk, const NewDiskFile& file, bool replace) {
    if (const std::string refusal = disk_name_refusal(file.name); !refusal.empty())
        return {"its name \"" + file.name + "\" " + refusal, {}};
    std::vector<int> replaced;
    if (DiskChange clash = name_clash(disk, file.name, 0, replace, &replaced);
        !clash.refusal.empty())
        return clash;
    // add_file refuses before it changes anything; a replacement is tried on a copy, since the
    // file it replaces goes first.
    if (replaced.empty()) return add_file(disk, file);
    FzDisk changed = disk;
    for (int entry : replaced) delete_disk_file(changed, entry);
    DiskChange change = add_file(changed, file);
    if (change.refusal.empty()) disk = std::move(changed);
    return change;
}

void delete_disk_file(FzDisk& disk, int entry) {
    const DiskFile* file = file_of_entry(disk, entry);
    if (!file) return;
    for (int sector : held_sectors(disk, *file)) {
        mark_sector(disk, sector, false);
        memset(sector_at(disk, sector), FreeSectorFill, DiskSectorSize);
    }
    memset(entry_at(disk, entry), 0, DirectoryEntrySize);
    read_directory(disk);
}

DiskChange rename_disk_file(FzDisk& disk, int entry, const std::string& name, bool replace) {
    if (const std::string refusal = disk_name_refusal(name); !refusal.empty())
        return {"the name \"" + name + "\" " + refusal, {}};
    std::vector<int> replaced;
    if (DiskChange clash = name_clash(disk, name, entry, replace, &replaced);
        !clash.refusal.empty())
        return clash;
    for (int other : replaced) delete_disk_file(disk, other);
    write_name_field(entry_at(disk, entry), name);
    read_directory(disk);
    return {};
}

} // namespace sonavel
