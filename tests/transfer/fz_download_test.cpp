#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "transfer/fz_transfer.h"
#include "transfer/sim_transfer_session.h"

namespace {

using DownloadTest = SimTransferSession;

const char* const TwoBanksFiveVoices = "kind full\nbanks 2\nvoices 5\npcm 2\n"
                                       "bank 1 areaCount=2 bankName=\"PIANO\"\n"
                                       "bank 2 bankName=\"STRINGS\" lowKey=36,48\n"
                                       "voice 1 voiceName=\"GRAND\" attack=3\n"
                                       "voice 5 voiceName=\"CELLO\" pitch=-255\n"
                                       "effect bendRange=12 masterVolume=100\n";

std::vector<uint8_t> image_bytes(size_t from, size_t size) {
    return {parameterImage.bytes + from, parameterImage.bytes + from + size};
}

TEST_F(DownloadTest, FillsTheImageAndHeaderLikeTheLoadedFile) {
    const std::string path = make_dump(TwoBanksFiveVoices);
    connect(path + ",fast");
    ASSERT_EQ(fz_download(), 1);
    EXPECT_EQ(viewState.blocksRead, 5);
    std::vector<uint8_t> file = file_bytes(path, 4 * 1024);
    EXPECT_EQ(image_bytes(0, HeaderOffset),
              std::vector<uint8_t>(file.begin(), file.begin() + 1000));
    EXPECT_EQ(image_bytes(1024, 3 * 1024), std::vector<uint8_t>(file.begin() + 1024, file.end()));
    EXPECT_EQ(dumpHeader.magic1, DumpMagic1);
    EXPECT_EQ(dumpHeader.magic2, DumpMagic2);
    EXPECT_EQ(dumpHeader.version, 1);
    EXPECT_EQ(dumpHeader.kind, 0);
    EXPECT_EQ(dumpHeader.bankCount, 2);
    EXPECT_EQ(dumpHeader.voiceCount, 5);
    EXPECT_EQ(dumpHeader.lengthBlocks, 5);
    EXPECT_EQ(dumpHeader.openCount, 0);
    EXPECT_EQ(std::memcmp(parameterImage.bytes + HeaderOffset, &dumpHeader, 16), 0);
    EXPECT_TRUE(reported("Downloading parameters from FZ-1/10M (MIDI channel 1)...."));
    EXPECT_TRUE(reported(" Parameters transfered.\n Press ENTER on FZ to reset DATA ERROR state. \n"
                         " Then press any PC key. "));
    // The host acknowledged the last DATA message, then closed twice.
    const std::vector<uint8_t>& commands = cable().sampler.commands;
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(commands.end() - 3, commands.end()),
              (std::vector<uint8_t>{FzOk, FzClose, FzClose}));
    EXPECT_EQ(cable().sampler.dataSent, 5 * 16);
}

TEST_F(DownloadTest, TheLengthFollowsTheAnnouncedCounts) {
    struct Case {
        const char* counts;
        int blocks;
    };
    const Case cases[] = {
        {"banks=0,voices=0", 2}, {"banks=8,voices=64", 25}, {"banks=1,voices=1", 3}};
    for (const Case& c : cases) {
        connect(std::string(",fast,") + c.counts);
        ASSERT_EQ(fz_download(), 1) << c.counts;
        EXPECT_EQ(viewState.blocksRead, c.blocks) << c.counts;
        EXPECT_EQ(dumpHeader.lengthBlocks, c.blocks) << c.counts;
    }
}

TEST_F(DownloadTest, RefusesMoreBlocksThanTheImageHolds) {
    connect(",fast,banks=20,voices=64");
    std::memset(parameterImage.bytes, 0x5A, sizeof parameterImage.bytes);
    EXPECT_EQ(fz_download(), 0);
    EXPECT_TRUE(reported(" The FZ announces 37 blocks; 25 fit. \n Transfer aborted. \n"));
    EXPECT_EQ(cable().sampler.dataSent, 0);
    for (uint8_t b : parameterImage.bytes) ASSERT_EQ(b, 0x5A);
    const std::vector<uint8_t>& commands = cable().sampler.commands;
    EXPECT_EQ(commands, (std::vector<uint8_t>{FzRequest, FzClose, FzClose}));
}

// Every fault ends in bounded time: with its message, or with the data intact. No bad copy is
// ever kept: whatever a block received holds, it is the sampler's data.
TEST_F(DownloadTest, FaultsEndWithTheirMessageAndNeverKeepABadCopy) {
    struct Case {
        const char* options;
        const char* message; // null: the download succeeds
    };
    const Case cases[] = {
        {"badsum=4,from=21", nullptr},
        {"badsum=5,from=21", " Error count exceeded. \n Store aborted. \n Press any PC key. "},
        {"random=30,seed=5", nullptr},
        {"silent=0", " No OPEN MIDI received. \n Transfer aborted. \n Press any PC key. "},
        {"silent=3", " No DATA MIDI received. \n Transfer aborted. \n Press any PC key. "},
        {"unplug=3000", " No DATA MIDI received. \n Transfer aborted. \n Press any PC key. "},
    };
    const std::string path = make_dump(TwoBanksFiveVoices);
    std::vector<uint8_t> file = file_bytes(path, 4 * 1024);
    file.resize(5 * 1024); // the sampler sends a fifth block of zeros
    for (const Case& c : cases) {
        connect(path + ",fast," + c.options, "Enter");
        EXPECT_EQ(fz_download(), c.message ? 0 : 1) << c.options;
        if (c.message) {
            EXPECT_TRUE(reported(c.message)) << c.options;
        }
        if (std::string(c.options) == "silent=3") {
            // The callout waited for its key over the progress windows: OPEN and two DATA
            // messages had come.
            EXPECT_TRUE(shown(" Receiving Parameters from the FZ "));
            EXPECT_TRUE(shown(" Length: 5 blocks (5120 bytes)"));
            EXPECT_TRUE(shown(" Approximate transfer time: 0.1 minutes"));
            EXPECT_TRUE(shown(" 5 (5120 bytes) 100% "));
        }
        // The header copy is the download's own.
        std::memcpy(&file[HeaderOffset], parameterImage.bytes + HeaderOffset, 16);
        const long good = cable().sampler.dataSent - cable().sampler.badSent;
        for (long i = 0; i < good - 1; ++i) {
            ASSERT_EQ(image_bytes(size_t(i) * 64, 64),
                      std::vector<uint8_t>(file.begin() + i * 64, file.begin() + i * 64 + 64))
                << c.options << " message " << i;
        }
        if (std::string(c.options) == "badsum=5,from=21") {
            const std::vector<uint8_t>& commands = cable().sampler.commands;
            EXPECT_EQ(std::count(commands.begin(), commands.end(), FzErr), 4);
            EXPECT_EQ(std::vector<uint8_t>(commands.end() - 2, commands.end()),
                      (std::vector<uint8_t>{FzClose, FzClose}));
        }
    }
}

} // namespace
