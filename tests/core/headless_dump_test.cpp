// Headless copies of the examples read as the originals do: the same layout and the same image
// outside the header's 16 bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "core/dump_maker.h"
#include "core/dump_reader.h"
#include "core/file_conditions.h"
#include "core/headless_dump.h"
#include "disk/disk_fixtures.h"
#include "disk/disk_format.h"

namespace sonavel {

namespace {

TEST(HeadlessDump, CopiesOfTheExamplesReadAsTheOriginals) {
    ScratchFolder folder("sonavel-headless");
    for (const char* name : exampleNames)
        for (bool clearCounters : {false, true})
            for (bool samplerForm : {false, true}) {
                if (samplerForm && clearCounters) continue;
                SCOPED_TRACE(std::string(name) + (clearCounters ? " counters cleared" : "") +
                             (samplerForm ? " as the sampler writes it" : ""));
                const std::vector<uint8_t> original = example_bytes(name);
                const std::string path = (folder.path() / name).string();
                write_bytes(path, samplerForm ? sampler_form(original)
                                              : headless_copy(original, clearCounters));
                ParameterImage headed{}, headless{};
                const DumpReadResult expected =
                    read_dump_file((std::string(SONAVEL_SOURCE_DIR) + "/examples/") + name, headed);
                const DumpReadResult result = read_dump_file(path, headless);
                ASSERT_EQ(result.error, DumpReadError::None);
                EXPECT_TRUE(result.headless);
                EXPECT_FALSE(expected.headless);
                EXPECT_EQ(result.blocksRead, expected.blocksRead);
                EXPECT_EQ(result.header.kind, expected.header.kind);
                EXPECT_EQ(result.header.bankCount, expected.header.bankCount);
                EXPECT_EQ(result.header.voiceCount, expected.header.voiceCount);
                EXPECT_EQ(result.header.lengthBlocks, expected.header.lengthBlocks);
                memset(headed.bytes + 1000, 0, 16);
                memset(headless.bytes + 1000, 0, 16);
                EXPECT_EQ(memcmp(headed.bytes, headless.bytes, ImageSize), 0);
            }
}

TEST(HeadlessDump, WithoutAKindOrNamesItIsNoDump) {
    ScratchFolder folder("sonavel-headless");
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"DEMO", headless_copy(example_bytes("DEMO.FZF"), true)}, // no extension: no kind
        {"ZERO.FZF", std::vector<uint8_t>(4096, 0)},
        {"ZERO.FZB", std::vector<uint8_t>(2048, 0)},
        {"ZERO.FZV", std::vector<uint8_t>(1024, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder.path() / c.name).string();
        write_bytes(path, c.bytes);
        ParameterImage image{};
        EXPECT_EQ(read_dump_file(path, image).error, DumpReadError::NotADump);
    }
}

// A headless dump made from a description: the header's 16 bytes cleared (counters and all) or
// only its magic words, and the names of records left over from deleted voices written into the
// unused slots of the last voice block.
std::vector<uint8_t> headless_with_stale_records(const std::string& description, int banks,
                                                 std::initializer_list<int> staleSlots,
                                                 bool keepCounters) {
    std::vector<uint8_t> dump;
    EXPECT_EQ(make_dump(description, &dump), "");
    memset(dump.data() + HeaderOffset, 0, keepCounters ? 4 : 16);
    for (int slot : staleSlots)
        memcpy(dump.data() + banks * ImageBlockSize + slot * VoiceRecordSize + 0xB2, "DELETED     ",
               NameLength);
    return dump;
}

// Without counters the voices are counted from their names, and the unused slots of the last
// voice block may hold old records with names: those at the block's end that no area plays are
// not taken for voices. Counters that fit are taken as they are.
TEST(HeadlessDump, StaleRecordsAtTheEndOfTheLastVoiceBlockAreNoVoices) {
    const std::string bank = "bank 1 bankName=\"B\" areaCount=%d voiceIndex=%s\n";
    const std::string names = "voice 1 voiceName=\"A\"\nvoice 2 voiceName=\"B\"\n"
                              "voice 3 voiceName=\"C\"\nvoice 4 voiceName=\"D\"\n"
                              "voice 5 voiceName=\"E\"\nvoice 6 voiceName=\"F\"\n"
                              "voice 7 voiceName=\"G\"\n";
    const struct {
        const char* name;
        const char* file;
        std::string description;
        int banks;
        std::initializer_list<int> staleSlots; // 0-based voice slots
        bool keepCounters;
        int voices; // read
        bool inferred;
    } cases[] = {
        {"a bank dump's fourth slot",
         "B.FZB",
         "kind bank\nvoices 3\npcm 2\nbank 1 bankName=\"B\" areaCount=3 voiceIndex=0,1,2\n" +
             names.substr(0, names.find("voice 4")),
         1,
         {3},
         false,
         3,
         true},
        {"an unplayed voice and two stale slots",
         "F.FZF",
         "kind full\nbanks 1\nvoices 6\nbank 1 bankName=\"B\" areaCount=5 "
         "voiceIndex=0,1,2,3,4\n" +
             names.substr(0, names.find("voice 7")),
         1,
         {6, 7},
         false,
         5,
         true},
        {"an unplayed voice before a played one stays",
         "F.FZF",
         "kind full\nbanks 1\nvoices 7\nbank 1 bankName=\"B\" areaCount=6 "
         "voiceIndex=0,1,2,3,4,6\n" +
             names,
         1,
         {7},
         false,
         7,
         true},
        {"the last block's first record stays",
         "F.FZF",
         "kind full\nbanks 1\nvoices 5\nbank 1 bankName=\"B\" areaCount=4 voiceIndex=0,1,2,3\n" +
             names.substr(0, names.find("voice 6")),
         1,
         {5, 6},
         false,
         5,
         true},
        {"without banks no area tells",
         "F.FZF",
         "kind full\nbanks 0\nvoices 2\n" + names.substr(0, names.find("voice 3")),
         0,
         {2},
         false,
         3,
         true},
        {"a bank without areas tells nothing either",
         "F.FZF",
         "kind full\nbanks 1\nvoices 2\nbank 1 bankName=\"B\" areaCount=0\n" +
             names.substr(0, names.find("voice 3")),
         1,
         {2},
         false,
         3,
         true},
        {"counters that fit are kept",
         "B.FZB",
         "kind bank\nvoices 3\npcm 2\nheader openCount=2\n"
         "bank 1 bankName=\"B\" areaCount=1 voiceIndex=0\n" +
             names.substr(0, names.find("voice 4")),
         1,
         {3},
         true,
         3,
         false},
    };
    ScratchFolder folder("sonavel-headless");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder.path() / c.file).string();
        write_bytes(path, headless_with_stale_records(c.description, c.banks, c.staleSlots,
                                                      c.keepCounters));
        ParameterImage image{};
        const DumpReadResult result = read_dump_file(path, image);
        ASSERT_EQ(result.error, DumpReadError::None);
        EXPECT_TRUE(result.headless);
        EXPECT_EQ(int(result.header.voiceCount), c.voices);
        EXPECT_EQ(int(result.header.bankCount), c.banks);
        EXPECT_EQ(result.countsInferred, c.inferred);
    }
}

// The sampler's own form carries counters that fit; cleared ones leave the counts to be inferred.
TEST(HeadlessDump, OnlyDumpsWithoutFittingCountersHaveInferredCounts) {
    ScratchFolder folder("sonavel-headless");
    for (const char* name : exampleNames)
        for (bool samplerForm : {false, true}) {
            SCOPED_TRACE(std::string(name) + (samplerForm ? " as the sampler writes it" : ""));
            const std::vector<uint8_t> original = example_bytes(name);
            const std::string path = (folder.path() / name).string();
            write_bytes(path, samplerForm ? sampler_form(original) : headless_copy(original, true));
            ParameterImage image{};
            const DumpReadResult headless = read_dump_file(path, image);
            const DumpReadResult headed =
                read_dump_file((std::string(SONAVEL_SOURCE_DIR) + "/examples/") + name, image);
            // A voice or effect dump is one block whatever its counters say.
            const bool counted =
                std::string(name).ends_with(".FZF") || std::string(name).ends_with(".FZB");
            EXPECT_EQ(headless.countsInferred, !samplerForm && counted);
            EXPECT_FALSE(headed.countsInferred);
        }
}

// The first blocks of a headless dump: the sampler's three counters (voices, length, sample
// blocks) and printable names for the banks and voices given; every other byte zero.
struct HeadlessBlocks {
    int banks, voices; // named
    int counters[3];
    size_t bytes; // held, from the first block
};

std::vector<uint8_t> headless_blocks(const HeadlessBlocks& b) {
    std::vector<uint8_t> data(b.bytes, 0);
    const auto name = [&](size_t at) {
        if (at + NameLength <= data.size()) memcpy(data.data() + at, "NAMED       ", NameLength);
    };
    for (int bank = 0; bank < b.banks; ++bank) name(size_t(bank) * ImageBlockSize + 0x282);
    for (int voice = 0; voice < b.voices; ++voice)
        name(size_t(b.banks) * ImageBlockSize + size_t(voice) * VoiceRecordSize + 0xB2);
    for (int i = 0; i < 3; ++i) {
        const size_t at = HeadlessVoicesOffset + 2 * size_t(i);
        data[at] = uint8_t(b.counters[i]);
        data[at + 1] = uint8_t(b.counters[i] >> 8);
    }
    return data;
}

// The layout found from the counters where they fit the file (voices four to a block, rounded
// up; a length within the file's whole blocks), else from the names, never longer than the file.
TEST(HeadlessDump, TheHeaderComesFromCountersThatFitElseFromTheNames) {
    constexpr size_t K = ImageBlockSize;
    const struct {
        const char* name;
        DumpKind kind;
        HeadlessBlocks blocks;
        size_t fileBytes;
        int banks, voices, lengthBlocks; // -1: no header
    } cases[] = {
        {"a bank of 3 voices: one voice block",
         BankDump,
         {1, 3, {3, 12, 10}, 2 * K},
         12 * K,
         1,
         3,
         12},
        {"a bank of 4 voices: one voice block",
         BankDump,
         {1, 4, {4, 12, 10}, 2 * K},
         12 * K,
         1,
         4,
         12},
        {"a bank of 5 voices: two voice blocks",
         BankDump,
         {1, 6, {5, 13, 10}, 3 * K},
         13 * K,
         1,
         5,
         13},
        {"a full dump of 2 banks and 5 voices, a sixth name left over",
         FullDump,
         {2, 6, {5, 14, 10}, 4 * K},
         14 * K,
         2,
         5,
         14},
        {"a full dump of 1 voice", FullDump, {1, 1, {1, 2, 0}, 2 * K}, 2 * K, 1, 1, 2},
        {"counters whose length passes the file: the names",
         BankDump,
         {1, 3, {3, 12, 10}, 2 * K},
         11 * K,
         1,
         3,
         11},
        {"a file of eleven and a half blocks holds eleven",
         BankDump,
         {1, 3, {3, 12, 10}, 2 * K},
         11 * K + K / 2,
         1,
         3,
         11},
        {"counters that fit, the file longer",
         BankDump,
         {1, 3, {3, 12, 10}, 2 * K},
         20 * K,
         1,
         3,
         12},
        {"names into a block the file holds only half of",
         FullDump,
         {1, 5, {0, 0, 0}, 2 * K + K / 2},
         2 * K + K / 2,
         -1,
         -1,
         -1},
        {"names that end with the file's last whole block",
         FullDump,
         {1, 4, {0, 0, 0}, 2 * K},
         2 * K + K / 2,
         1,
         4,
         2},
        {"a voice: one block whatever the counters say",
         VoiceDump,
         {0, 1, {9, 40, 3}, K},
         17 * K,
         0,
         1,
         17},
        {"a voice whose length fits", VoiceDump, {0, 1, {1, 16, 15}, K}, 17 * K, 0, 1, 16},
        {"a voice without a name", VoiceDump, {0, 0, {1, 16, 15}, K}, 17 * K, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> data = headless_blocks(c.blocks);
        const std::optional<DumpFileHeader> header =
            headless_header(data.data(), data.size(), c.fileBytes, c.kind);
        if (c.banks < 0) {
            EXPECT_FALSE(header.has_value());
            continue;
        }
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->kind, c.kind);
        EXPECT_EQ(header->bankCount, c.banks);
        EXPECT_EQ(header->voiceCount, c.voices);
        EXPECT_EQ(header->lengthBlocks, c.lengthBlocks);
        EXPECT_EQ(header->magic1, DumpMagic1);
    }
}

} // namespace

} // namespace sonavel
