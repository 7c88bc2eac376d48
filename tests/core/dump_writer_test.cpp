// Writing dumps through the core alone: what is written from each kind of sample source, as a file
// and into memory, the steps reported, and the error value of every failure, made by real
// conditions of the file system. The outside reference is a disk image another program wrote from
// the example dumps: its file heads count the sample blocks that a written header must count too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/dump_maker.h"
#include "core/dump_reader.h"
#include "core/dump_writer.h"
#include "core/file_conditions.h"
#include "core/peer_demo_disk.h"

namespace sonavel {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const char* const BankWithSamples = "kind bank\nvoices 9\npcm 116\nbank 1 areaCount=2\n";
const std::string ExampleDemo = std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF";
// Written by another program's disk tools from the example dumps; its README gives the layout.
const std::string PeerDemoDisk =
    std::string(SONAVEL_SOURCE_DIR) + "/tests/disk/fixtures/peer-disks/demo.img";
constexpr size_t PeerHeadSector = 2;    // the demo full dump's file head
constexpr size_t PeerContentSector = 3; // its content, the dump's first block on

Bytes file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string text_of(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

Bytes image_blocks(const ParameterImage& image, int blocks) {
    return {image.bytes, image.bytes + size_t(blocks) * ImageBlockSize};
}

DumpFileHeader header_of(const Bytes& dump) {
    DumpFileHeader header{};
    memcpy(&header, dump.data() + HeaderOffset, sizeof header);
    return header;
}

uint16_t word_at(const Bytes& bytes, size_t offset) {
    return uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

// A dump made from description as the file IN in a folder of its own, read into an image as a
// front end reads it before writing it out again.
struct ReadInput {
    ScratchFolder folder{"sonavel-writer"};
    fs::path input = folder.path() / "IN";
    ParameterImage image{};
    DumpReadResult read;

    explicit ReadInput(const std::string& description) {
        EXPECT_EQ(write_dump(description, input.string()), "");
        read = read_dump_file(input.string(), image);
        EXPECT_EQ(read.error, DumpReadError::None);
    }

    // The file's bytes after its parameter blocks, as a front end holds them since it read them.
    Bytes samples() const {
        const Bytes all = file_bytes(input);
        return {all.begin() + long(read.blocksRead) * ImageBlockSize, all.end()};
    }
};

using Steps = std::vector<DumpWriteStep>;
constexpr DumpWriteStep Positioning = DumpWriteStep::PositioningInput;
constexpr DumpWriteStep Writing = DumpWriteStep::WritingParameters;
constexpr DumpWriteStep Copying = DumpWriteStep::CopyingSamples;

// A dump read from a file is written again with its own samples, from the file or from its bytes
// held in memory, as a file or into memory: the same bytes each way.
TEST(DumpWriter, WritesTheParameterBlocksThenTheSampleBlocksItsKindComesWith) {
    const struct {
        const char* description;
        size_t blocks; // in the written file
        Steps steps;
    } cases[] = {
        {BankWithSamples, 120, {Positioning, Writing, Copying}}, // one 62-block copy, then 54
        {"kind voice\npcm 3\n", 4, {Positioning, Writing, Copying}},
        {"kind full\nbanks 2\nvoices 5\npcm 3\n", 7, {Positioning, Writing, Copying}}, // full dump
        {"kind full\nbanks 2\nvoices 5\n", 4, {Writing, Copying}}, // parameter dump
        {"kind effect\npcm 2\n", 1, {Writing, Copying}},
        {"kind 7\npcm 2\n", 1, {Writing, Copying}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        ReadInput in(c.description);
        in.image.bytes[5] ^= 0xFF; // an edit: the written file carries it
        const Bytes original = file_bytes(in.input);
        const Bytes held = in.samples();
        const std::span<const uint8_t> heldView = held;
        const int blocks = in.read.blocksRead;
        for (const SampleInput& input :
             {SampleInput{in.input.string()}, SampleInput{{}, heldView}}) {
            SCOPED_TRACE(input.held ? "held" : "file");
            const DumpToWrite dump{in.image, blocks,
                                   samples_as_read(in.read.header, blocks, input)};
            const fs::path output = in.folder.path() / "OUT";
            Steps steps, memorySteps;
            const DumpWriteResult result = write_dump_file(
                dump, output.string(), [&](DumpWriteStep step) { steps.push_back(step); });
            EXPECT_EQ(result.error, DumpWriteError::None);
            EXPECT_EQ(result.systemError, 0);
            EXPECT_EQ(steps, c.steps);
            const Bytes written = file_bytes(output);
            const size_t parameterBytes = size_t(blocks) * ImageBlockSize;
            ASSERT_EQ(written.size(), c.blocks * ImageBlockSize);
            EXPECT_EQ(Bytes(written.begin(), written.begin() + long(parameterBytes)),
                      image_blocks(in.image, blocks));
            EXPECT_TRUE(std::equal(written.begin() + long(parameterBytes), written.end(),
                                   original.begin() + long(parameterBytes)));
            EXPECT_EQ(in.folder.entries(), (std::vector<std::string>{"IN", "OUT"}));
            Bytes inMemory;
            EXPECT_EQ(write_dump_bytes(dump, inMemory,
                                       [&](DumpWriteStep step) { memorySteps.push_back(step); })
                          .error,
                      DumpWriteError::None);
            EXPECT_EQ(memorySteps, c.steps);
            EXPECT_TRUE(inMemory == written) << "in memory as in the file";
        }
    }
}

// A save over the file it was read from copies the samples from that file while it writes the new
// one, and replaces it while the input is still open: Windows allows that only to an input opened
// for sharing its removal.
TEST(DumpWriter, ADumpWrittenOverItsOwnFileKeepsItsSamples) {
    for (const char* description : {BankWithSamples, "kind full\nbanks 2\nvoices 5\npcm 3\n"}) {
        SCOPED_TRACE(description);
        ReadInput in(description);
        in.image.bytes[5] ^= 0xFF;
        Bytes expected = file_bytes(in.input);
        expected[5] ^= 0xFF;
        const int blocks = in.read.blocksRead;
        const DumpToWrite dump{in.image, blocks,
                               samples_as_read(in.read.header, blocks, {in.input.string()})};
        const DumpWriteResult result = write_dump_file(dump, in.input.string());
        EXPECT_EQ(result.error, DumpWriteError::None);
        EXPECT_EQ(result.systemError, 0);
        EXPECT_TRUE(file_bytes(in.input) == expected);
        EXPECT_EQ(in.folder.entries(), std::vector<std::string>{"IN"});
    }
}

// Each kind of source gives its blocks in the order listed, whatever comes before it, and the
// header's length counts what was written; a headless first block stays as it was.
TEST(DumpWriter, WritesEachKindOfSourceInTheOrderListed) {
    ReadInput in(BankWithSamples); // 4 parameter blocks, 116 sample blocks
    const Bytes original = file_bytes(in.input);
    const std::string path = in.input.string();
    const auto blocks_of = [&](size_t first, size_t count) {
        return Bytes(original.begin() + long(first * ImageBlockSize),
                     original.begin() + long((first + count) * ImageBlockSize));
    };
    const Bytes held(2500, 0x5A); // two whole blocks and part of a third
    Bytes heldBlocks = held;
    heldBlocks.resize(3 * ImageBlockSize, 0);
    const struct {
        const char* name;
        std::vector<SampleSource> sources;
        std::vector<Bytes> expected; // the sample blocks, in order
    } cases[] = {
        {"blocks from the middle of a file", {file_blocks(path, 50, 7)}, {blocks_of(50, 7)}},
        {"held bytes that end inside a block", {held_bytes(held)}, {heldBlocks}},
        {"silence", {silence(70)}, {Bytes(70 * ImageBlockSize, 0)}},
        {"no blocks of a file", {file_blocks(path, 4, 0)}, {}},
        {"a mixture",
         {file_blocks(path, 100, 20), silence(1), held_bytes(held), file_blocks(path, 4, 3)},
         {blocks_of(100, 20), Bytes(ImageBlockSize, 0), heldBlocks, blocks_of(4, 3)}},
    };
    for (const bool headless : {false, true}) {
        ParameterImage image = in.image;
        if (headless) memset(image.bytes + HeaderOffset, 0, sizeof(DumpFileHeader));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (headless ? ", headless" : ""));
            Bytes expected = image_blocks(image, 4);
            for (const Bytes& part : c.expected)
                expected.insert(expected.end(), part.begin(), part.end());
            if (!headless) {
                DumpFileHeader header = header_of(expected);
                header.lengthBlocks = uint16_t(expected.size() / ImageBlockSize);
                memcpy(expected.data() + HeaderOffset, &header, sizeof header);
            }
            const DumpToWrite dump{image, 4, c.sources};
            Bytes inMemory{1, 2, 3};
            ASSERT_EQ(write_dump_bytes(dump, inMemory).error, DumpWriteError::None);
            EXPECT_TRUE(inMemory == expected);
            const fs::path output = in.folder.path() / "OUT";
            ASSERT_EQ(write_dump_file(dump, output.string()).error, DumpWriteError::None);
            EXPECT_TRUE(file_bytes(output) == expected);
        }
    }
}

// The other program's head of the demo full dump on its disk (banks, voices and sample blocks)
// and the dump's content as it put it there; the example dump file read as a front end reads it.
struct DumpWriterPeerDisk : ::testing::Test {
    uint16_t banks = 0, voices = 0, sampleBlocks = 0;
    Bytes content;
    ParameterImage image{};
    DumpReadResult read;
    ScratchFolder folder{"sonavel-writer"};

    void SetUp() override {
        const Bytes disk = file_bytes(PeerDemoDisk);
        ASSERT_EQ(disk.size(), 1280u * ImageBlockSize) << PeerDemoDisk;
        const size_t head = PeerHeadSector * ImageBlockSize;
        banks = word_at(disk, head + 1018);
        voices = word_at(disk, head + 1020);
        sampleBlocks = word_at(disk, head + 1022);
        const size_t last = word_at(disk, head + 2); // the content's last sector
        content.assign(disk.begin() + long(PeerContentSector * ImageBlockSize),
                       disk.begin() + long((last + 1) * ImageBlockSize));
        read = read_dump_file(ExampleDemo, image);
        ASSERT_EQ(read.error, DumpReadError::None);
    }
};

// The example full dump's parameters with the samples as another program put them on a disk make
// the example file again, in memory as in a file; its header counts the banks, voices and sample
// blocks that program's head counts. The peer's dump itself differs from it in the bytes
// peer_demo_disk.h names.
TEST_F(DumpWriterPeerDisk, TheExampleDumpWithThePeerDisksSamplesIsTheExampleFile) {
    const std::span<const uint8_t> peerSamples =
        std::span<const uint8_t>(content).subspan(size_t(read.blocksRead) * ImageBlockSize);
    const DumpToWrite dump{image, read.blocksRead, {held_bytes(peerSamples)}};
    Bytes written;
    ASSERT_EQ(write_dump_bytes(dump, written).error, DumpWriteError::None);
    EXPECT_TRUE(written == file_bytes(ExampleDemo));
    // The peer disk's dump is the example before four bytes of its parameters changed.
    ASSERT_EQ(written.size(), content.size());
    EXPECT_EQ(byte_changes(content, written), PeerDemoChanges);
    const DumpFileHeader header = header_of(written);
    EXPECT_EQ(header.bankCount, banks);
    EXPECT_EQ(header.voiceCount, voices);
    EXPECT_EQ(header.lengthBlocks - read.blocksRead, sampleBlocks);
    const fs::path output = folder.path() / "DEMO.FZF";
    ASSERT_EQ(write_dump_file(dump, output.string()).error, DumpWriteError::None);
    EXPECT_TRUE(file_bytes(output) == written);
}

// A ninth voice needs a sixth parameter block: the sample blocks then start one block later in
// the written dump, copied from where they were in the input, and the header's length grows by one
// block while still counting the sample blocks the other program's head counts.
TEST_F(DumpWriterPeerDisk, ADumpThatGrewByAVoiceBlockTakesItsSamplesFromWhereTheyWere) {
    ASSERT_EQ(read.blocksRead, 5); // 3 bank blocks, 2 voice blocks of 4 voices
    const int inputBlocks = read.blocksRead, grownBlocks = inputBlocks + 1;
    DumpFileHeader header = read.header;
    header.voiceCount = 9;
    memcpy(image.bytes + HeaderOffset, &header, sizeof header);
    ASSERT_EQ(parameter_blocks(header), grownBlocks);
    memcpy(image.bytes + size_t(inputBlocks) * ImageBlockSize, image.bytes + 3 * ImageBlockSize,
           VoiceRecordSize); // voice 9: a copy of voice 1
    const int samples = read.header.lengthBlocks - inputBlocks;
    const DumpToWrite dump{image, grownBlocks, {file_blocks(ExampleDemo, inputBlocks, samples)}};
    const fs::path output = folder.path() / "GROWN.FZF";
    ASSERT_EQ(write_dump_file(dump, output.string()).error, DumpWriteError::None);
    const Bytes written = file_bytes(output);
    ASSERT_EQ(written.size(), size_t(read.header.lengthBlocks + 1) * ImageBlockSize);
    EXPECT_EQ(Bytes(written.begin() + ImageBlockSize,
                    written.begin() + long(grownBlocks) * ImageBlockSize),
              Bytes(image.bytes + ImageBlockSize, image.bytes + grownBlocks * ImageBlockSize));
    EXPECT_TRUE(std::equal(written.begin() + long(grownBlocks) * ImageBlockSize, written.end(),
                           content.begin() + long(inputBlocks) * ImageBlockSize));
    EXPECT_EQ(header_of(written).lengthBlocks, read.header.lengthBlocks + 1);
    ParameterImage reread{};
    const DumpReadResult back = read_dump_file(output.string(), reread);
    ASSERT_EQ(back.error, DumpReadError::None);
    EXPECT_EQ(back.blocksRead, grownBlocks);
    EXPECT_EQ(back.header.voiceCount, 9);
    EXPECT_EQ(back.header.lengthBlocks - back.blocksRead, sampleBlocks);
    Bytes inMemory;
    ASSERT_EQ(write_dump_bytes(dump, inMemory).error, DumpWriteError::None);
    EXPECT_TRUE(inMemory == written);
}

// What a case may change before writing: where the samples come from, how many parameter blocks
// go out, where the file goes.
struct Target {
    std::vector<SampleSource> samples;
    int parameterBlocks;
    fs::path output;
    int heldOpen = -1; // a descriptor the condition needs while the write runs
};

// Every failure has its own error value with the system's error number, leaves an existing output
// file exactly as it was and leaves no temporary file; into memory, the failures of the sources
// and the counts leave the bytes as they were.
TEST(DumpWriter, EveryFailureSaysWhatFailedAndLeavesTheOldFileAsItWas) {
    const struct {
        const char* name;
        const char* description;
        bool (*prepare)(const fs::path& folder, Target& target); // false: cannot be made here
        FileSizeLimit::Bytes fileSizeLimit;                      // 0: none
        DumpWriteError error;
        int systemError;
        bool inMemoryToo; // the failure is not the output file's
    } cases[] = {
        {"data read from no file", BankWithSamples,
         [](const fs::path&, Target& t) {
             t.samples = {file_blocks("", 4, 116)};
             return true;
         },
         0, DumpWriteError::NoInputFile, 0, true},
        {"missing input", BankWithSamples,
         [](const fs::path& folder, Target&) { return fs::remove(folder / "IN"); }, 0,
         DumpWriteError::CannotOpenInput, ENOENT, true},
        {"input is a named pipe", BankWithSamples,
         [](const fs::path& folder, Target& t) {
             t.heldOpen = open_named_pipe(folder / "PIPE");
             t.samples = {silence(1), file_blocks((folder / "PIPE").string(), 4, 116)};
             return t.heldOpen >= 0;
         },
         0, DumpWriteError::CannotPositionInput, ESPIPE, true},
        {"short input", "kind bank\nvoices 9\npcm 116\ntruncate 60000\n", nullptr, 0,
         DumpWriteError::InputIncomplete, 0, true},
        {"blocks past the input's end after others", BankWithSamples,
         [](const fs::path& folder, Target& t) {
             t.samples = {silence(3), file_blocks((folder / "IN").string(), 119, 2)};
             return true;
         },
         0, DumpWriteError::InputIncomplete, 0, true},
        {"no such folder", BankWithSamples,
         [](const fs::path& folder, Target& t) {
             t.output = folder / "none" / "OLD.FZB";
             return true;
         },
         0, DumpWriteError::CannotCreateOutput, ENOENT, false},
        {"folder takes no new file", BankWithSamples,
         [](const fs::path& folder, Target&) { return set_immutable(folder, true); }, 0,
         DumpWriteError::CannotCreateOutput, EPERM, false},
        {"no parameter blocks", BankWithSamples,
         [](const fs::path&, Target& t) {
             t.parameterBlocks = 0;
             return true;
         },
         0, DumpWriteError::BlockCountOutOfRange, 0, true},
        {"more parameter blocks than the image", BankWithSamples,
         [](const fs::path&, Target& t) {
             t.parameterBlocks = ImageBlockCount + 1;
             return true;
         },
         0, DumpWriteError::BlockCountOutOfRange, 0, true},
        {"more blocks than a header counts", BankWithSamples,
         [](const fs::path&, Target& t) {
             t.samples = {silence(0xFFFF - 4), silence(1)};
             return true;
         },
         0, DumpWriteError::LengthOutOfRange, 0, true},
        {"a source of fewer than no blocks", BankWithSamples,
         [](const fs::path&, Target& t) {
             t.samples.push_back(silence(-1));
             return true;
         },
         0, DumpWriteError::LengthOutOfRange, 0, true},
        {"no room for the parameter blocks", BankWithSamples, nullptr, 2 * 1024,
         DumpWriteError::CannotWriteOutput, EFBIG, false},
        {"no room for the sample blocks", BankWithSamples, nullptr, 8 * 1024,
         DumpWriteError::CannotWriteOutput, EFBIG, false},
        {"old file cannot be replaced", BankWithSamples,
         [](const fs::path& folder, Target&) { return set_immutable(folder / "OLD.FZB", true); }, 0,
         DumpWriteError::OutputNotWritable, EPERM, false},
        {"output is a folder", BankWithSamples,
         [](const fs::path& folder, Target& t) {
             t.output = folder / "DIR.FZB";
             fs::create_directory(t.output);
             return bool(std::ofstream(t.output / "inside") << "keep");
         },
         0, DumpWriteError::OutputNamesFolder, EISDIR, false},
    };
    std::string unsupported;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadInput in(c.description);
        const fs::path old = in.folder.path() / "OLD.FZB";
        std::ofstream(old) << "old contents";
        Target target{samples_as_read(in.read.header, in.read.blocksRead, {in.input.string()}),
                      in.read.blocksRead, old};
        if ((c.prepare && !c.prepare(in.folder.path(), target)) ||
            (c.fileSizeLimit && !FileSizeLimit::available())) {
            unsupported += std::string(" ") + c.name + ";";
            continue;
        }
        const std::vector<std::string> before = in.folder.entries();
        const DumpToWrite dump{in.image, target.parameterBlocks, target.samples};
        DumpWriteResult result;
        {
            FileSizeLimit limit(c.fileSizeLimit);
            result = write_dump_file(dump, target.output.string());
        }
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.systemError, c.systemError);
        EXPECT_EQ(in.folder.entries(), before);
        EXPECT_EQ(text_of(file_bytes(old)), "old contents");
        if (c.inMemoryToo) {
            Bytes bytes{1, 2, 3};
            result = write_dump_bytes(dump, bytes);
            EXPECT_EQ(result.error, c.error);
            EXPECT_EQ(result.systemError, c.systemError);
            EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
        }
        if (target.heldOpen >= 0) close_named_pipe(target.heldOpen);
    }
    if (!unsupported.empty())
        GTEST_SKIP() << "cannot be made on this system or file system:" << unsupported;
}

} // namespace

} // namespace sonavel
