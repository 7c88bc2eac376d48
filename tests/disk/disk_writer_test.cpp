// The disk writer against a peer's disk tools (the images in fixtures/peer-disks), on the whole
// disk's capacity, on the gaps that deletions leave, and on disks and dumps it must refuse.
#include <gtest/gtest.h>

#include <cstring>

#include "core/dump_maker.h"
#include "core/peer_demo_disk.h"
#include "disk/disk_allocation.h"
#include "disk/disk_fixtures.h"
#include "disk/disk_image.h"
#include "disk/disk_names.h"
#include "disk/disk_writer.h"
#include "disk/hfe_encoder.h"

namespace sonavel {

namespace {

const std::string PeerDisks = std::string(SONAVEL_SOURCE_DIR) + "/tests/disk/fixtures/peer-disks/";

std::vector<uint8_t> peer_image(const std::string& name) {
    FzDisk disk;
    EXPECT_EQ(open_disk_image(PeerDisks + name, disk).kind, DiskError::None) << name;
    return {disk.sectors.begin(), disk.sectors.end()};
}

std::vector<uint8_t> dump(const std::string& description) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(make_dump(description, &bytes), "") << description;
    return bytes;
}

DiskChange add(FzDisk& disk, const std::string& name, const std::vector<uint8_t>& bytes,
               DiskFileType type = DiskVoiceFile, bool replace = false) {
    return add_disk_file(disk, {name, type, bytes.data(), bytes.size()}, replace);
}

std::vector<uint8_t> content_of(const FzDisk& disk, const std::string& name) {
    std::vector<uint8_t> content;
    const DiskFile* file = find_disk_file(disk, name);
    EXPECT_NE(file, nullptr) << name;
    if (file) {
        EXPECT_EQ(read_file_content(disk, *file, &content).kind, DiskError::None);
    }
    return content;
}

int word_at(const uint8_t* at) {
    return at[0] | at[1] << 8;
}

// The ranges a file's head lists.
std::vector<std::pair<int, int>> head_ranges(const FzDisk& disk, const std::string& name) {
    const uint8_t* head =
        disk.sectors.data() + size_t(find_disk_file(disk, name)->headSector) * DiskSectorSize;
    std::vector<std::pair<int, int>> ranges;
    for (int i = 0; i < FileHeadRanges && word_at(head + 4 * i) != 0; ++i)
        ranges.push_back({word_at(head + 4 * i), word_at(head + 4 * i + 2)});
    return ranges;
}

TEST(DiskWriter, AnEmptyDiskIsThePeersEmptyDisk) {
    const FzDisk disk = empty_disk("EMPTYDISK");
    const std::vector<uint8_t> peer = peer_image("empty.img");
    EXPECT_TRUE(std::equal(disk.sectors.begin(), disk.sectors.end(), peer.begin(), peer.end()));
    EXPECT_EQ(disk.freeSectors, 1278);
}

// The peer's tool put DEMO.FZF (named FULL-DATA-FZ) and VOICE.FZV on an empty disk: the same files
// put by the writer give the same image, but for the sample blocks that the writer also counts at
// 1012 of each content's first block (sector 3 and sector 126), where the peer leaves the dump
// file's open count of 0, and for the bytes in which the example has changed since
// (peer_demo_disk.h), in the content from sector 3.
TEST(DiskWriter, ThePeersFilesPutTheSameWayGiveThePeersImageButTheContentCounters) {
    FzDisk disk = empty_disk("DEMODISK");
    ASSERT_EQ(add(disk, "FULL-DATA-FZ", example_bytes("DEMO.FZF"), DiskFullFile).refusal, "");
    ASSERT_EQ(add(disk, "CHOIR AAH", example_bytes("VOICE.FZV")).refusal, "");
    const std::vector<uint8_t> peer = peer_image("demo.img");
    ASSERT_EQ(disk.sectors.size(), peer.size());
    constexpr size_t DemoContent = 3 * DiskSectorSize;
    std::vector<ByteChange> expected = {{DemoContent + 1012, 0, 117}};
    for (const ByteChange& change : PeerDemoChanges)
        expected.push_back({DemoContent + change.offset, change.peer, change.example});
    expected.push_back({126 * DiskSectorSize + 1012, 0, 15});
    EXPECT_EQ(byte_changes(peer, {disk.sectors.begin(), disk.sectors.end()}), expected);
}

TEST(DiskWriter, ThePeersImageReadsAsItsToolListsIt) {
    const std::vector<uint8_t> peer = peer_image("demo.img");
    FzDisk disk;
    ASSERT_EQ(read_disk_image(peer, disk).kind, DiskError::None);
    EXPECT_EQ(disk.name, "DEMODISK");
    ASSERT_EQ(disk.files.size(), 2u);
    const struct {
        const char* name;
        DiskFileType type;
        int blocks;
        std::vector<int> counters;
        const char* example;
        std::vector<ByteChange> changedSince; // in the example file, since the peer wrote it
    } files[] = {{"FULL-DATA-FZ", DiskFullFile, 122, {3, 8, 117}, "DEMO.FZF", PeerDemoChanges},
                 {"CHOIR AAH", DiskVoiceFile, 16, {0, 1, 15}, "VOICE.FZV", {}}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(files[i].name);
        const DiskFile& file = disk.files[i];
        EXPECT_EQ(file.name, files[i].name);
        EXPECT_EQ(file.type, files[i].type);
        EXPECT_EQ(file.blocks, files[i].blocks);
        EXPECT_EQ(std::vector<int>(file.headCounters, file.headCounters + 3), files[i].counters);
        const std::vector<uint8_t> content = content_of(disk, file.name);
        const std::vector<uint8_t> example = example_bytes(files[i].example);
        ASSERT_EQ(content.size(), example.size());
        EXPECT_EQ(byte_changes(content, example), files[i].changedSince);
    }
    EXPECT_EQ(disk_write_refusal(disk), "");
}

// Every dump up to the whole disk less its system sectors and the file head fits on an empty
// disk; one block more is refused, naming what it needs and what is free, and nothing changes.
TEST(DiskWriter, AFileMayTakeTheWholeDisk) {
    const struct {
        const char* name;
        int pcm; // after a bank and a voice block
        std::string refusal;
    } cases[] = {
        {"a 1 MB full dump", 1040, ""},
        {"the whole disk", 1275, ""},
        {"a block more", 1276,
         "does not fit: it needs 1279 sectors (1278 blocks and its head), the disk has 1278 free"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes =
            dump("kind full\nbanks 1\nvoices 1\npcm " + std::to_string(c.pcm) + "\n");
        FzDisk disk = empty_disk("BIG");
        const FzDisk before = disk;
        EXPECT_EQ(add(disk, "BIG", bytes, DiskFullFile).refusal, c.refusal);
        if (!c.refusal.empty()) {
            EXPECT_TRUE(disk.sectors == before.sectors);
            continue;
        }
        EXPECT_EQ(content_of(disk, "BIG").size(), bytes.size());
        EXPECT_EQ(head_ranges(disk, "BIG"), (std::vector<std::pair<int, int>>{{2, 2 + c.pcm + 2}}));
        EXPECT_EQ(disk_write_refusal(disk), "");
    }
}

// A file goes into the first run of free sectors that holds it whole, else fills the runs from the
// disk's start on; the allocation table stays exact and every file reads back.
TEST(DiskWriter, FilesFillTheGapsThatDeletionsLeave) {
    FzDisk disk = empty_disk("GAPS");
    // A voice dump of pcm sample blocks takes pcm + 2 sectors with its head.
    const auto voice = [](int pcm) {
        return dump("kind voice\npcm " + std::to_string(pcm) + "\n");
    };
    const std::vector<uint8_t> a = voice(9), b = voice(19), c = voice(9), f = voice(1223),
                               d = voice(4), e = voice(22);
    for (const auto& [name, bytes] :
         {std::pair{"A", a}, std::pair{"B", b}, std::pair{"C", c}, std::pair{"F", f}})
        ASSERT_EQ(add(disk, name, bytes).refusal, "") << name;
    EXPECT_EQ(head_ranges(disk, "C"), (std::vector<std::pair<int, int>>{{34, 44}}));
    EXPECT_EQ(disk.freeSectors, 10);                          // 1270 to 1279
    delete_disk_file(disk, find_disk_file(disk, "B")->entry); // 13 to 33 free
    EXPECT_EQ(disk.freeSectors, 31);
    ASSERT_EQ(add(disk, "D", d).refusal, ""); // its 6 sectors where B began
    EXPECT_EQ(head_ranges(disk, "D"), (std::vector<std::pair<int, int>>{{13, 18}}));
    ASSERT_EQ(add(disk, "E", e).refusal, ""); // 24 sectors: the 15 left of the gap, 9 at the end
    EXPECT_EQ(head_ranges(disk, "E"), (std::vector<std::pair<int, int>>{{19, 33}, {1270, 1278}}));
    EXPECT_EQ(disk.freeSectors, 1);
    EXPECT_EQ(disk_write_refusal(disk), "");
    for (const auto& [name, bytes] : {std::pair{"A", a}, std::pair{"C", c}, std::pair{"F", f},
                                      std::pair{"D", d}, std::pair{"E", e}}) {
        std::vector<uint8_t> content = content_of(disk, name);
        EXPECT_EQ(content.size(), bytes.size()) << name;
        // All but the sampler's counters at 1008 to 1013.
        EXPECT_TRUE(std::equal(content.begin(), content.begin() + 1008, bytes.begin())) << name;
        EXPECT_TRUE(std::equal(content.begin() + 1014, content.end(), bytes.begin() + 1014))
            << name;
    }
    // The directory entry B left is the first free one.
    EXPECT_EQ(find_disk_file(disk, "D")->entry, 2);
    EXPECT_EQ(find_disk_file(disk, "E")->entry, 5);
}

// Free sectors scattered in a hundred single sectors (100, 102, ... 298) and one run of 50 (1000
// to 1049): taken in disk order while a head's 64 ranges suffice, else the longest runs first.
TEST(DiskWriter, ScatteredFreeSectorsTakeTheFewestRangesAHeadCanList) {
    FzDisk disk = empty_disk("SCATTERED");
    for (int sector = 0; sector < DiskSectors; ++sector) mark_sector(disk, sector, true);
    for (int sector = 100; sector < 300; sector += 2) mark_sector(disk, sector, false);
    for (int sector = 1000; sector < 1050; ++sector) mark_sector(disk, sector, false);
    const auto singles = [](int first, int count) {
        std::vector<SectorRange> ranges;
        for (int i = 0; i < count; ++i) ranges.push_back({first + 2 * i, first + 2 * i});
        return ranges;
    };
    const auto same = [](const std::vector<SectorRange>& a, const std::vector<SectorRange>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const SectorRange& x, const SectorRange& y) {
                              return x.first == y.first && x.last == y.last;
                          });
    };
    EXPECT_TRUE(same(allocate_sectors(disk, 50), {{1000, 1049}}));
    EXPECT_TRUE(same(allocate_sectors(disk, 60), singles(100, 60)));
    std::vector<SectorRange> longest = singles(100, 30);
    longest.push_back({1000, 1049});
    EXPECT_TRUE(same(allocate_sectors(disk, 80), longest));
    EXPECT_TRUE(allocate_sectors(disk, 150).empty()); // 101 ranges
    EXPECT_TRUE(allocate_sectors(disk, 151).empty()); // more than is free
}

TEST(DiskWriter, DeleteAndRenameLeaveTheOtherFilesAsTheyWere) {
    FzDisk disk;
    ASSERT_EQ(
        read_disk_image(
            make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst), disk)
            .kind,
        DiskError::None);
    const FzDisk before = disk;
    const int bankHead = find_disk_file(disk, "BANK")->headSector;
    delete_disk_file(disk, find_disk_file(disk, "BANK")->entry);
    ASSERT_EQ(rename_disk_file(disk, find_disk_file(disk, "VOICE")->entry, "CHOIR", false).refusal,
              "");
    ASSERT_EQ(disk.files.size(), 3u);
    for (const auto& [now, was] :
         {std::pair{"DEMO", "DEMO"}, std::pair{"CHOIR", "VOICE"}, std::pair{"EFFECT", "EFFECT"}}) {
        EXPECT_EQ(content_of(disk, now), content_of(before, was)) << now;
        const int head = find_disk_file(disk, now)->headSector;
        EXPECT_TRUE(std::equal(disk.sectors.begin() + head * DiskSectorSize,
                               disk.sectors.begin() + (head + 1) * DiskSectorSize,
                               before.sectors.begin() + head * DiskSectorSize))
            << now;
    }
    // BANK's head and 29 blocks are free and hold what free sectors hold.
    EXPECT_EQ(disk.freeSectors, before.freeSectors + 30);
    for (int sector = bankHead; sector < bankHead + 30; ++sector) {
        EXPECT_FALSE(sector_in_use(disk, sector)) << sector;
        EXPECT_EQ(disk.sectors[size_t(sector) * DiskSectorSize + 500], 0x5A);
    }
    EXPECT_EQ(disk_write_refusal(disk), "");
}

TEST(DiskWriter, NamesAreThoseOfTheSamplerAndNeverClash) {
    const struct {
        std::string name;
        std::string refusal;
    } names[] = {
        {"ORGAN+PERC", ""},
        {"STR 'N' BASS", ""},
        {"", "is empty"},
        {"THIRTEEN CHAR", "is longer than 12 characters"},
        {"A~B", "holds '~', which the sampler's names do not use"},
        {"lower", "holds 'l', which the sampler's names do not use"},
        {std::string("A\x81"), "holds byte 0x81, which the sampler's names do not use"},
    };
    for (const auto& n : names) EXPECT_EQ(disk_name_refusal(n.name), n.refusal) << n.name;
    EXPECT_EQ(disk_name_form("piano 2  "), "PIANO 2");

    FzDisk disk = empty_disk("NAMES");
    const std::vector<uint8_t> first = example_bytes("VOICE.FZV"), second = dump("kind voice\n");
    ASSERT_EQ(add(disk, "CHOIR", first).refusal, "");
    const FzDisk before = disk;
    const DiskChange clash = add(disk, "CHOIR", second);
    EXPECT_EQ(clash.refusal, "the disk holds a file named CHOIR already");
    EXPECT_TRUE(clash.nameTaken);
    EXPECT_TRUE(disk.sectors == before.sectors);
    EXPECT_EQ(add(disk, "THIRTEEN CHAR", second).refusal,
              "its name \"THIRTEEN CHAR\" is longer than 12 characters");
    ASSERT_EQ(add(disk, "CHOIR", second, DiskVoiceFile, true).refusal, ""); // replaced
    ASSERT_EQ(disk.files.size(), 1u);
    EXPECT_EQ(content_of(disk, "CHOIR").size(), second.size());
    ASSERT_EQ(add(disk, "OTHER", first).refusal, "");
    EXPECT_EQ(rename_disk_file(disk, find_disk_file(disk, "OTHER")->entry, "CHOIR", false).refusal,
              "the disk holds a file named CHOIR already");
    EXPECT_EQ(rename_disk_file(disk, find_disk_file(disk, "OTHER")->entry, "OTHER", false).refusal,
              "");
    EXPECT_EQ(disk_write_refusal(disk), "");
}

// The default name of a dump put on a disk: a bank's or a voice's own name, else the file's stem.
TEST(DiskWriter, ADumpIsNamedAfterItsBankItsVoiceOrItsFile) {
    const struct {
        const char* file;
        DumpKind kind;
        std::string name;
    } cases[] = {
        {"DEMO.FZF", FullDump, "DEMO"},
        {"BANK.FZB", BankDump, "ORGAN+PERC"},
        {"VOICE.FZV", VoiceDump, "CHOIR AAH"},
        {"EFFECT.FZE", EffectDump, "EFFECT"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = example_bytes(c.file);
        EXPECT_EQ(default_disk_file_name(bytes.data(), bytes.size(), c.kind,
                                         std::string("/some/where/") + c.file),
                  c.name);
    }
    const std::vector<uint8_t> blank = dump("kind bank\nbank 1 bankName=\"\"\n");
    EXPECT_EQ(default_disk_file_name(blank.data(), blank.size(), BankDump, "my long bank name.fzb"),
              "MY LONG BANK");
    EXPECT_EQ(default_disk_name("disks/Strings.img"), "STRINGS");
}

// Only whole dumps go on a disk; what the writer changes beyond the sampler's counters is told.
TEST(DiskWriter, AContentThatIsNoWholeDumpIsRefused) {
    std::vector<uint8_t> longer = example_bytes("VOICE.FZV");
    longer.resize(longer.size() + 100, 7);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string refusal;
        std::vector<std::string> notes;
    } cases[] = {
        {"cut among its sample blocks",
         dump("kind voice\npcm 20\ntruncate 8192\n"),
         "lacks 13 of its 20 sample blocks; a disk file holds a whole dump",
         {}},
        {"cut among its parameter blocks",
         dump("kind full\nbanks 3\nvoices 8\ntruncate 2048\n"),
         "ends among its parameter blocks",
         {}},
        {"no dump", std::vector<uint8_t>(4096, 0), "is not an Orvalt dump file", {}},
        {"more than the dump",
         longer,
         "",
         {"the 100 bytes after its dump's last block are left out"}},
        {"an open count",
         dump("kind voice\npcm 3\nheader openCount=9\n"),
         "",
         {"its header's open count 9 is not kept: a disk file counts its sample blocks there"}},
        {"headless, counters cleared",
         headless_copy(example_bytes("BANK.FZB"), true),
         "",
         {"its counters at 1008 to 1013 now count what it holds: 3 voices, 29 blocks and 27 "
          "sample blocks"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FzDisk disk = empty_disk("DUMPS");
        const FzDisk before = disk;
        const DiskChange change =
            add(disk, "X", c.bytes, c.name[0] == 'h' ? DiskBankFile : DiskVoiceFile);
        EXPECT_EQ(change.refusal, c.refusal);
        EXPECT_EQ(change.notes, c.notes);
        if (!c.refusal.empty()) {
            EXPECT_TRUE(disk.sectors == before.sectors);
        }
    }
}

// Writing is refused on a disk that is damaged in any way, naming the damage; the damage is where
// a test puts it into a good disk.
TEST(DiskWriter, ADamagedDiskIsNotWritten) {
    FzDisk good;
    ASSERT_EQ(
        read_disk_image(
            make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst), good)
            .kind,
        DiskError::None);
    EXPECT_EQ(disk_write_refusal(good), "");
    FzDisk contentOnly;
    ASSERT_EQ(read_disk_image(make_disk_image("EXAMPLES", example_disk_files(true),
                                              HeadConvention::ContentOnly),
                              contentOnly)
                  .kind,
              DiskError::None);
    EXPECT_EQ(disk_write_refusal(contentOnly), ""); // heads outside their ranges
    const int bankHead = find_disk_file(good, "BANK")->headSector;
    const int voiceHead = find_disk_file(good, "VOICE")->headSector;
    const struct {
        const char* name;
        void (*damage)(FzDisk&, int bankHead, int voiceHead);
        std::string refusal;
    } cases[] = {
        {"a bad CRC",
         [](FzDisk& disk, int bank, int) {
             const DiskBytes hfe = encode_hfe(disk.sectors.data(), {bank + 3});
             read_disk_image(std::vector<uint8_t>(hfe.begin(), hfe.end()), disk);
         },
         "sector " + std::to_string(bankHead + 3) + " is unreadable"},
        {"a head off the disk",
         [](FzDisk& disk, int, int) {
             disk.sectors[DiskSectorSize + 16 + 14] = 0xFF;
             disk.sectors[DiskSectorSize + 16 + 15] = 0x7F;
         },
         "file 2 (BANK): directory entry 2 points outside the disk"},
        {"a sector in use marked free",
         [](FzDisk& disk, int bank, int) { mark_sector(disk, bank + 5, false); },
         "the allocation table marks sector " + std::to_string(bankHead + 5) +
             " free, which files hold"},
        {"free sectors marked in use",
         [](FzDisk& disk, int, int) {
             for (int sector = 1000; sector < 1010; ++sector) mark_sector(disk, sector, true);
         },
         "the allocation table marks sectors 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007 and 2 "
         "more in use, which no file holds"},
        {"two files holding a sector",
         [](FzDisk& disk, int bank, int voice) {
             uint8_t* head = disk.sectors.data() + size_t(voice) * DiskSectorSize;
             head[4] = uint8_t(bank + 1); // a second range: a sector of BANK
             head[5] = uint8_t((bank + 1) >> 8);
             head[6] = head[4];
             head[7] = head[5];
         },
         "sector " + std::to_string(bankHead + 1) +
             " is held by file 3 (VOICE) and by file 2 (BANK)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FzDisk disk = good;
        c.damage(disk, bankHead, voiceHead);
        read_directory(disk);
        EXPECT_EQ(disk_write_refusal(disk), c.refusal);
        // What can be read still is.
        EXPECT_EQ(content_of(disk, "DEMO"), content_of(good, "DEMO"));
    }
}

} // namespace

} // namespace sonavel
