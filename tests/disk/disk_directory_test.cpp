// The directory and the file heads' ranges, laid out by hand sector by sector: empty entries
// between files, ranges up to the disk's last sector and past it, the head inside its own range.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "disk/fz_disk.h"

namespace sonavel {

namespace {

struct Entry {
    int place; // 1-based
    const char* name;
    int headSector;
    std::vector<std::pair<int, int>> ranges; // first and last sector of each
};

void put_word(uint8_t* at, int value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

// A disk whose every sector's first word is its own number, with the given entries and heads; the
// system sectors and the heads are marked used in the bitmap.
FzDisk disk_with(const std::vector<Entry>& entries) {
    FzDisk disk;
    disk.sectors.assign(DiskImageBytes, 0);
    uint8_t* sectors = disk.sectors.data();
    for (int sector = 2; sector < DiskSectors; ++sector)
        put_word(sectors + size_t(sector) * DiskSectorSize, sector);
    memcpy(sectors, "HAND-LAID   ", DiskNameLength);
    uint8_t* bitmap = sectors + DiskBitmapOffset;
    const auto mark_used = [&](int sector) { bitmap[sector / 8] |= uint8_t(1 << sector % 8); };
    mark_used(0);
    mark_used(DirectorySector);
    for (const Entry& entry : entries) {
        uint8_t* at = sectors + DiskSectorSize + size_t(entry.place - 1) * DirectoryEntrySize;
        memset(at, ' ', DiskNameLength);
        memcpy(at, entry.name, strlen(entry.name));
        at[12] = DiskBankFile;
        put_word(at + 14, entry.headSector);
        if (entry.headSector >= DiskSectors) continue;
        mark_used(entry.headSector);
        uint8_t* head = sectors + size_t(entry.headSector) * DiskSectorSize;
        memset(head, 0, DiskSectorSize);
        for (size_t r = 0; r < entry.ranges.size(); ++r) {
            put_word(head + 4 * r, entry.ranges[r].first);
            put_word(head + 4 * r + 2, entry.ranges[r].second);
        }
    }
    return disk;
}

// The bytes of these sectors one after another.
std::vector<uint8_t> sectors_of(const FzDisk& disk, const std::vector<int>& sectors) {
    std::vector<uint8_t> bytes;
    for (int sector : sectors) {
        const uint8_t* at = disk.sectors.data() + size_t(sector) * DiskSectorSize;
        bytes.insert(bytes.end(), at, at + DiskSectorSize);
    }
    return bytes;
}

std::vector<int> sector_run(int first, int last) {
    std::vector<int> run;
    for (int sector = first; sector <= last; ++sector) run.push_back(sector);
    return run;
}

TEST(DiskDirectory, EmptyEntriesBetweenFilesHideNone) {
    FzDisk disk = disk_with({{1, "FIRST", 2, {{3, 4}}},
                             {3, "THIRD", 5, {{6, 6}}},
                             {40, "FORTIETH", 7, {{8, 9}}},
                             {64, "LAST", 1279, {{10, 10}}}});
    ASSERT_EQ(read_directory(disk).kind, DiskError::None);
    EXPECT_EQ(disk.name, "HAND-LAID");
    std::vector<std::string> names;
    std::vector<int> places, blocks;
    for (const DiskFile& file : disk.files) {
        names.push_back(file.name);
        places.push_back(file.entry);
        blocks.push_back(file.blocks);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST", "THIRD", "FORTIETH", "LAST"}));
    EXPECT_EQ(places, (std::vector<int>{1, 3, 40, 64}));
    EXPECT_EQ(blocks, (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(disk.freeSectors, DiskSectors - 6); // the system's two and the four heads
}

// One file's head: its ranges as read, or the fault where the walk stops.
TEST(DiskDirectory, RangesAreWalkedToTheDisksLastSectorAndNoFurther) {
    const struct {
        const char* name;
        int head;
        std::vector<std::pair<int, int>> ranges;
        DiskError::Kind kind;
        int sector;               // of the fault
        std::vector<int> sectors; // of the content read, or up to the fault
    } cases[] = {
        {"to the last sector", 2, {{1270, 1279}}, DiskError::None, 0, sector_run(1270, 1279)},
        {"the last sector alone", 2, {{1279, 1279}}, DiskError::None, 0, {1279}},
        {"one past the last", 2, {{1275, 1280}}, DiskError::RangeOutsideDisk, 1280, {}},
        {"starting past the last", 2, {{1280, 1280}}, DiskError::RangeOutsideDisk, 1280, {}},
        {"far past the last",
         2,
         {{3, 4}, {60000, 60001}},
         DiskError::RangeOutsideDisk,
         60001,
         {3, 4}},
        {"the head inside its range", 10, {{9, 12}}, DiskError::None, 0, {9, 11, 12}},
        {"ranges in any order",
         2,
         {{20, 21}, {5, 6}, {1279, 1279}},
         DiskError::None,
         0,
         {20, 21, 5, 6, 1279}},
        {"the end of the list", 2, {{3, 4}, {0, 0}, {7, 8}}, DiskError::None, 0, {3, 4}},
        {"backwards", 2, {{3, 4}, {20, 10}}, DiskError::RangeBackwards, 20, {3, 4}},
        {"into a range before", 2, {{10, 12}, {12, 14}}, DiskError::RangeLoops, 12, {10, 11, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FzDisk disk = disk_with({{1, "FILE", c.head, c.ranges}});
        ASSERT_EQ(read_directory(disk).kind, DiskError::None);
        ASSERT_EQ(disk.files.size(), 1u);
        const DiskFile& file = disk.files[0];
        std::vector<uint8_t> content;
        const DiskError error = read_file_content(disk, file, &content);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.sector, c.sector);
        if (c.kind == DiskError::None) {
            EXPECT_EQ(error.entry, 0);
            EXPECT_EQ(file.blocks, int(c.sectors.size()));
            EXPECT_TRUE(content == sectors_of(disk, c.sectors));
        } else {
            EXPECT_EQ(error.entry, 1);
            EXPECT_EQ(file.blocks, int(c.sectors.size())) << "listed up to the fault";
        }
    }
    // A head just past the last sector: the entry is listed with it as its damage.
    FzDisk disk = disk_with({{2, "HEADLESS", 1280, {}}});
    ASSERT_EQ(read_directory(disk).kind, DiskError::None);
    ASSERT_EQ(disk.files.size(), 1u);
    const DiskError& damage = disk.files[0].damage;
    EXPECT_EQ(damage.kind, DiskError::EntryOutsideDisk);
    EXPECT_EQ(damage.entry, 2);
    EXPECT_EQ(damage.sector, 1280);
}

} // namespace

} // namespace sonavel
