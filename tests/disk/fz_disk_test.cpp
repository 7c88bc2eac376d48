// The disk layer on images made by both writers' conventions, raw and HFE, and on damaged ones.
#include <gtest/gtest.h>

#include <cstring>

#include "disk/disk_fixtures.h"
#include "disk/disk_image.h"
#include "disk/disk_listing.h"
#include "disk/head_counters.h"
#include "disk/hfe_image.h"

namespace sonavel {

namespace {

// Builds disk images in memory from four example files, changes chosen words or spoils chosen
// sectors' CRCs, and checks what comes back. Each test reads the image into an FzDisk first, since
// file contents, dumps, listings and name lookups all work from that filled structure. The two
// helpers write and read 16-bit words with the low byte first, and the tests use them to find a
// file's head through the directory and then patch it. Directory entries count from 1 while
// disk.files counts from 0, so BANK is entry 2 and files[1].
void put_word(std::vector<uint8_t>& image, size_t at, int value) {
    image[at] = uint8_t(value);
    image[at + 1] = uint8_t(value >> 8);
}

// The sector number of a file's head, taken from the directory in sector 1. The word sits 14 bytes
// into the entry, so with 16-byte entries, entry 2 has it at DiskSectorSize + 16 + 14.
int head_of(const std::vector<uint8_t>& image, int entry) {
    const size_t at = DiskSectorSize + size_t(entry - 1) * DirectoryEntrySize + 14;
    return image[at] | image[at + 1] << 8;
}

// The sample blocks of each example: what the writer counts at 1012 of a content's first block.
constexpr int exampleSampleBlocks[4] = {117, 27, 15, 0};

TEST(FzDisk, EveryConventionAndEncodingGivesBackTheDumps) {
    for (HeadConvention writer : {HeadConvention::HeadFirst, HeadConvention::ContentOnly})
        for (bool hfe : {false, true}) {
            SCOPED_TRACE(
                std::string(writer == HeadConvention::HeadFirst ? "head first" : "content") +
                (hfe ? " hfe" : " raw"));
            std::vector<uint8_t> image =
                make_disk_image("EXAMPLES", example_disk_files(false), writer);
            // Raw and HFE bytes go through the same read_disk_image call, which has to tell the
            // two forms apart itself.
            if (hfe) image = hfe_image(image);
            FzDisk disk;
            ASSERT_EQ(read_disk_image(image, disk).kind, DiskError::None);
            EXPECT_EQ(disk.name, "EXAMPLES");
            EXPECT_TRUE(disk.unreadable.empty());
            // An ASSERT rather than an EXPECT, because the loop below indexes four files and must
            // not run on a shorter list.
            ASSERT_EQ(disk.files.size(), 4u);
            // Two sectors of the system, and a head and the content for each file.
            int used = 2;
            for (size_t i = 0; i < 4; ++i) {
                // The content is the dump with its sample blocks counted at 1012.
                std::vector<uint8_t> original = example_bytes(exampleNames[i]);
                // Without this patch the comparison below would set the dump's own word at 1012
                // against the count the writer put there.
                put_word(original, 1012, exampleSampleBlocks[i]);
                const DiskFile& file = disk.files[i];
                EXPECT_EQ(file.entry, int(i) + 1);
                EXPECT_EQ(file.blocks, int(original.size() / 1024));
                EXPECT_EQ(file.damage.kind, DiskError::None);
                std::vector<uint8_t> content;
                ASSERT_EQ(read_file_content(disk, file, &content).kind, DiskError::None);
                EXPECT_EQ(content, original) << file.name;
                // One sector for the head plus one for each block: DEMO with 122 blocks takes 123.
                used += 1 + file.blocks;
            }
            EXPECT_EQ(disk.freeSectors, DiskSectors - used);
            // Lookup ignores case and trailing spaces, and returns a pointer into disk.files, not
            // a copy.
            EXPECT_EQ(find_disk_file(disk, "bank  "), &disk.files[1]);
            // A number selects by directory entry, so "3" is files[2], and "5" finds nothing on a
            // disk of four files.
            EXPECT_EQ(find_disk_file(disk, "3"), &disk.files[2]);
            EXPECT_EQ(find_disk_file(disk, "5"), nullptr);
            // A longer name that merely begins with a file's name is no match.
            EXPECT_EQ(find_disk_file(disk, "BANKS"), nullptr);
        }
}

TEST(FzDisk, ABadCrcMakesItsSectorUnreadableAndOnlyItsFileFails) {
    const std::vector<uint8_t> raw =
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst);
    const int bankHead = head_of(raw, 2);
    // Three sectors past the head lies within BANK's own content, so neither the directory nor
    // another file is touched.
    const int damaged = bankHead + 3;
    FzDisk disk;
    ASSERT_EQ(read_disk_image(hfe_image(raw, {damaged}), disk).kind, DiskError::None);
    EXPECT_EQ(disk.unreadable, std::vector<int>{damaged});
    std::vector<uint8_t> content;
    const DiskError error = read_file_content(disk, disk.files[1], &content);
    EXPECT_EQ(error.kind, DiskError::UnreadableSector);
    EXPECT_EQ(error.sector, damaged);
    EXPECT_EQ(disk_error_text(error), "sector " + std::to_string(damaged) + " is unreadable");
    EXPECT_EQ(read_file_content(disk, disk.files[0], &content).kind, DiskError::None);
}

// A damaged entry or head spoils its own file only: the disk opens, the file carries its damage
// (listed beside it) and every other file reads.
TEST(FzDisk, DamagedDirectoriesAndHeadsSpoilTheirOwnFileOnly) {
    const std::vector<uint8_t> good =
        make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::ContentOnly);
    // A head starts with its sector ranges as pairs of words, first and last: the first range at
    // +0 and +2, the second at +4 and +6. The cases below patch these by offset.
    const size_t bankHead = size_t(head_of(good, 2)) * DiskSectorSize;
    const int bankFirst = good[bankHead] | good[bankHead + 1] << 8; // where its first range starts
    const struct {
        const char* name;
        size_t at; // a word of the image
        int value;
        DiskError::Kind kind;
        std::string text;
    } cases[] = {
        {"head off the disk", DiskSectorSize + 16 + 14, 1280, DiskError::EntryOutsideDisk,
         "directory entry 2 points outside the disk"},
        {"range off the disk", bankHead + 2, 5000, DiskError::RangeOutsideDisk,
         "the file of directory entry 2 runs outside the disk"},
        {"range backwards", bankHead + 2, 3, DiskError::RangeBackwards,
         "a range of directory entry 2 runs backwards"},
        {"second range starts inside the first", bankHead + 4, bankFirst, DiskError::RangeLoops,
         "the ranges of directory entry 2 loop back to sector " + std::to_string(bankFirst)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so damages never add up.
        std::vector<uint8_t> image = good;
        put_word(image, c.at, c.value);
        // A second range needs both its words. Giving it the same first and last sector makes it
        // one sector long, so its start inside the first range is the only thing wrong with it.
        if (c.kind == DiskError::RangeLoops) put_word(image, c.at + 2, c.value);
        FzDisk disk;
        // Opening succeeds in spite of the damage, which is kept in the file's entry and given
        // back when its content is asked for.
        ASSERT_EQ(read_disk_image(image, disk).kind, DiskError::None);
        ASSERT_EQ(disk.files.size(), 4u);
        EXPECT_EQ(disk.files[1].damage.kind, c.kind);
        std::vector<uint8_t> content;
        const DiskError error = read_file_content(disk, disk.files[1], &content);
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(disk_error_text(error), c.text);
        for (size_t other : {0, 2, 3})
            EXPECT_EQ(read_file_content(disk, disk.files[other], &content).kind, DiskError::None);
        const std::string listing = disk_directory_text(disk);
        EXPECT_NE(listing.find(disk_file_line(disk.files[1]) + ": " + c.text + "\n"),
                  std::string::npos)
            << listing;
        EXPECT_NE(disk_file_line(disk.files[1]).find("BANK          Bank  "), std::string::npos);
        EXPECT_TRUE(disk_file_line(disk.files[1]).ends_with("  damaged"));
        EXPECT_NE(listing.find("1 file is damaged and cannot be read.\n"), std::string::npos);
        EXPECT_NE(listing.find("  3  VOICE         Voice       16\n"), std::string::npos);
    }
    FzDisk disk;
    EXPECT_EQ(read_disk_image(std::vector<uint8_t>(1000, 0), disk).kind, DiskError::NotADiskImage);
    // Sector 0 belongs to the disk and not to a file, so here an unreadable sector fails the whole
    // image.
    EXPECT_EQ(read_disk_image(hfe_image(good, {0}), disk).kind, DiskError::UnreadableSector);
}

// A content cut among its parameter blocks is no dump; one cut among its sample blocks reads as
// a dump file cut there does, the blocks it lacks counted.
TEST(FzDisk, AFileCutShortReadsAsADumpFileCutThere) {
    const struct {
        const char* name;
        int sectors; // of DEMO's 122 that its range keeps
        DiskError::Kind kind;
        int missing;
    } cases[] = {
        {"among the parameter blocks", 2, DiskError::ShorterThanHead, 0},
        {"among the sample blocks", 100, DiskError::None, 22},
        {"whole", 122, DiskError::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image =
            make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::ContentOnly);
        const size_t demoHead = size_t(head_of(image, 1)) * DiskSectorSize;
        // The range's last sector is inclusive and the content starts right after the head. With
        // the head at h and 100 sectors kept, the range is h+1 to h+100, and 122 - 100 = 22 blocks
        // are missing.
        put_word(image, demoHead + 2, head_of(image, 1) + c.sectors);
        FzDisk disk;
        ASSERT_EQ(read_disk_image(image, disk).kind, DiskError::None);
        std::vector<uint8_t> content;
        ParameterImage parameters{};
        DumpReadResult result;
        const DiskError error = read_disk_dump(disk, disk.files[0], &content, parameters, &result);
        EXPECT_EQ(error.kind, c.kind);
        if (error.kind != DiskError::None) {
            EXPECT_EQ(disk_error_text(error),
                      "the file of directory entry 1 is shorter than its head says");
            // A refused content has no dump header to check.
            continue;
        }
        // The length comes from the dump's own header, so it stays 122 even where the range keeps
        // only 100 sectors.
        EXPECT_EQ(result.header.lengthBlocks, 122);
        EXPECT_EQ(disk_dump_missing_blocks(result, content.size()), c.missing);
    }
}

// Both writers' orders of the head's counters agree with the content, headed or headless; a head
// that neither order explains is named, and the content's layout is read all the same.
TEST(FzDisk, HeadCountersAreCheckedAgainstTheContent) {
    for (HeadConvention writer : {HeadConvention::HeadFirst, HeadConvention::ContentOnly})
        for (bool headless : {false, true}) {
            SCOPED_TRACE(std::to_string(int(writer)) + (headless ? " headless" : " headed"));
            std::vector<uint8_t> image =
                make_disk_image("EXAMPLES", example_disk_files(headless), writer);
            FzDisk disk;
            ASSERT_EQ(read_disk_image(image, disk).kind, DiskError::None);
            const int* bank = disk.files[1].headCounters;
            // BANK holds 1 bank, 3 voices and 27 sample blocks. The two conventions swap the first
            // two counters and agree on the third.
            EXPECT_EQ(std::vector<int>(bank, bank + 3),
                      (writer == HeadConvention::HeadFirst ? std::vector<int>{1, 3, 27}
                                                           : std::vector<int>{3, 1, 27}));
            for (const DiskFile& file : disk.files) {
                std::vector<uint8_t> content;
                ParameterImage parameters{};
                DumpReadResult result;
                ASSERT_EQ(read_disk_dump(disk, file, &content, parameters, &result).kind,
                          DiskError::None);
                // An empty list means that the head agrees with the content.
                EXPECT_EQ(head_counters_disagreement(file, result.header, NameForm::Bytes),
                          std::vector<std::string>{})
                    << file.name;
            }
        }
    std::vector<uint8_t> image =
        make_disk_image("EXAMPLES", example_disk_files(true), HeadConvention::HeadFirst);
    const size_t bankHead = size_t(head_of(image, 2)) * DiskSectorSize;
    put_word(image, bankHead + FileHeadCountersOffset, 3);
    // The 8 is what breaks both orders. A head of 3, 1, 27 would still be valid in the other
    // writer's order and go unreported.
    put_word(image, bankHead + FileHeadCountersOffset + 2, 8);
    NamedDiskDump dump;
    ParameterImage parameters{};
    FzDisk disk;
    ASSERT_EQ(read_disk_image(image, disk).kind, DiskError::None);
    ASSERT_EQ(read_disk_dump(disk, disk.files[1], &dump.content, parameters, &dump.result).kind,
              DiskError::None);
    // The count comes from the content: a head read in the order bank, voice would have given 8.
    EXPECT_EQ(dump.result.header.voiceCount, 3);
    EXPECT_EQ(head_counters_disagreement(disk.files[1], dump.result.header, NameForm::Bytes),
              (std::vector<std::string>{"The file head of BANK counts 3, 8 and 27,",
                                        "its content 1 bank, 3 voices and 27 sample blocks;",
                                        "the content's counts are used."}));
}

} // namespace

} // namespace sonavel
