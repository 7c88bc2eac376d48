#include "disk/fz_disk.h"

#include <algorithm>
#include <cstring>

#include "core/byte_fields.h"
#include "core/glyph_text.h"
#include "disk/hfe_image.h"

namespace sonavel {

namespace {

const char* const typeNames[] = {"Full", "Voice", "Bank", "Effect", "Sequence", "Program"};

const uint8_t* sector_at(const FzDisk& disk, int sector) {
    return disk.sectors.data() + size_t(sector) * DiskSectorSize;
}

bool unreadable(const FzDisk& disk, int sector) {
    return std::find(disk.unreadable.begin(), disk.unreadable.end(), sector) !=
           disk.unreadable.end();
}

// Walks the ranges of a file head, calling take for every content sector; stops at the first
// fault.
template <typename Take>
DiskError walk_ranges(const FzDisk& disk, const DiskFile& file, Take take) {
    const uint8_t* head = sector_at(disk, file.headSector);
    std::vector<bool> held(DiskSectors, false);
    held[size_t(file.headSector)] = true;
    for (int range = 0; range < FileHeadRanges; ++range) {
        const int start = word_at(head, range * 4), end = word_at(head, range * 4 + 2);
        if (start == 0 && end == 0) break;
        if (start >= DiskSectors || end >= DiskSectors)
            return {DiskError::RangeOutsideDisk, file.entry, std::max(start, end)};
        if (end < start) return {DiskError::RangeBackwards, file.entry, start};
        for (int sector = start; sector <= end; ++sector) {
            if (sector == file.headSector) continue;
            if (held[size_t(sector)]) return {DiskError::RangeLoops, file.entry, sector};
            held[size_t(sector)] = true;
            if (unreadable(disk, sector)) return {DiskError::UnreadableSector, file.entry, sector};
            take(sector);
        }
    }
    return {};
}

} // namespace

DiskError read_directory(FzDisk& disk) {
    disk.files.clear();
    if (unreadable(disk, 0) || unreadable(disk, DirectorySector))
        return {DiskError::UnreadableSector, 0, unreadable(disk, 0) ? 0 : DirectorySector};
    disk.name = trimmed_name(reinterpret_cast<const char*>(sector_at(disk, 0)), DiskNameLength);
    disk.freeSectors = 0;
    const uint8_t* bitmap = sector_at(disk, 0) + DiskBitmapOffset;
    for (int sector = 0; sector < DiskSectors; ++sector)
        if (!(bitmap[sector / 8] >> (sector % 8) & 1)) ++disk.freeSectors;
    const uint8_t* directory = sector_at(disk, DirectorySector);
    for (int entry = 0; entry < DirectoryEntries; ++entry) {
        const uint8_t* bytes = directory + entry * DirectoryEntrySize;
        if (bytes[0] == 0) continue;
        DiskFile file{entry + 1,
                      trimmed_name(reinterpret_cast<const char*>(bytes), DiskNameLength),
                      static_cast<DiskFileType>(bytes[12]),
                      bytes[13],
                      word_at(bytes, 14),
                      0,
                      {},
                      {}};
        if (file.headSector >= DiskSectors)
            file.damage = {DiskError::EntryOutsideDisk, file.entry, file.headSector};
        else if (unreadable(disk, file.headSector))
            file.damage = {DiskError::UnreadableSector, file.entry, file.headSector};
        if (file.damage.kind == DiskError::None) {
            for (int counter = 0; counter < 3; ++counter)
                file.headCounters[counter] =
                    word_at(sector_at(disk, file.headSector), FileHeadCountersOffset + 2 * counter);
            // A file whose ranges are damaged is still listed, with the sectors read up to the
            // fault.
            file.damage = walk_ranges(disk, file, [&](int) { ++file.blocks; });
        }
        disk.files.push_back(file);
    }
    return {};
}

DiskError file_sectors(const FzDisk& disk, const DiskFile& file, std::vector<int>* sectors) {
    sectors->clear();
    if (file.damage.kind != DiskError::None) return file.damage;
    sectors->reserve(size_t(file.blocks));
    return walk_ranges(disk, file, [&](int sector) { sectors->push_back(sector); });
}

DiskError read_file_content(const FzDisk& disk, const DiskFile& file,
                            std::vector<uint8_t>* content) {
    content->clear();
    std::vector<int> sectors;
    if (DiskError error = file_sectors(disk, file, &sectors); error.kind != DiskError::None)
        return error;
    content->reserve(sectors.size() * DiskSectorSize);
    for (int sector : sectors) {
        const uint8_t* bytes = sector_at(disk, sector);
        content->insert(content->end(), bytes, bytes + DiskSectorSize);
    }
    return {};
}

std::string disk_file_type_name(int type) {
    if (type >= 0 && type < int(std::size(typeNames))) return typeNames[type];
    return "Type " + std::to_string(type);
}

bool loadable_disk_file(const DiskFile& file) {
    return file.type <= DiskEffectFile;
}

std::string disk_error_text(const DiskError& error) {
    const std::string entry = "directory entry " + std::to_string(error.entry);
    const std::string sector = std::to_string(error.sector);
    const std::string bytes =
        std::to_string(error.imageBytes) + (error.imageBytes == 1 ? " byte" : " bytes");
    switch (error.kind) {
    case DiskError::None:
        return "";
    case DiskError::CannotOpen:
        return "the disk image cannot be opened";
    case DiskError::NotRegular:
        return "the disk image is not a regular file";
    case DiskError::NotADiskImage:
        return "the file is not an FZ disk image: it is " + bytes + ", not the " +
               std::to_string(DiskImageBytes) +
               " of a raw image, and does not begin with the HFE signature " + HfeSignature;
    case DiskError::HfeCut:
        return "the file is not an FZ disk image: it begins with the HFE signature " +
               std::string(HfeSignature) + ", but its " + bytes +
               " end before its header and track table do";
    case DiskError::UnreadableSector:
        return "sector " + sector + " is unreadable";
    case DiskError::EntryOutsideDisk:
        return entry + " points outside the disk";
    case DiskError::RangeOutsideDisk:
        return "the file of " + entry + " runs outside the disk";
    case DiskError::RangeBackwards:
        return "a range of " + entry + " runs backwards";
    case DiskError::RangeLoops:
        return "the ranges of " + entry + " loop back to sector " + sector;
    case DiskError::ShorterThanHead:
        return "the file of " + entry + " is shorter than its head says";
    case DiskError::NoSuchFile:
        return "the disk holds no such file";
    case DiskError::NotADump:
        return "the file of " + entry + " holds no parameter data";
    }
    return "";
}

std::string shown_name(const std::string& name, NameForm form) {
    return form == NameForm::Glyphs ? glyph_text(name) : name;
}

} // namespace sonavel
