// Downloads and uploads with the sample blocks against the simulated sampler, on the screen: the
// whole memory both ways byte for byte, "no" as the parameter download exactly, failures and Esc
// that keep what arrived and a download that goes on from it, a cable that garbles what comes too
// close unless the gap keeps its messages apart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fz_messages.h"
#include "core/fz_sample_dump.h"
#include "data/downloaded_dump.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "platform/batch.h"
#include "platform/mpu401_card.h"
#include "platform/pc.h"
#include "sampler/sim_connection.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "shell/upload_command.h"
#include "transfer/fz_transfer.h"
#include "transfer/sim_transfer_session.h"

namespace sonavel {

namespace {

using Bytes = std::vector<uint8_t>;

// Two banks and five voices take four parameter blocks; eight sample blocks follow, which the
// header's word at offset 12 counts as the sampler's transfer program writes it.
constexpr int ParameterBlocks = 4;
constexpr int SampleBlocks = 8;
constexpr int TotalBlocks = ParameterBlocks + SampleBlocks;
const std::string Layout = "kind full\nbanks 2\nvoices 5\npcm 8\n"
                           "bank 1 bankName=\"PIANO\" areaCount=2\nbank 2 bankName=\"STRINGS\"\n"
                           "voice 1 voiceName=\"GRAND\" attack=3\nvoice 5 voiceName=\"CELLO\"\n";
const std::string WholeDump = Layout + "header openCount=8\n";

constexpr const char* Question = " The FZ also sends 8 sample blocks (about 0.1 minutes).";

std::string letters(const Bytes& commands) {
    std::string text;
    for (uint8_t c : commands) text += c == FzRequest ? '*' : char(c);
    return text;
}

struct SampleTransfers : SimTransferSession {
    std::string dump; // the simulator's data
    Bytes dumpBytes;

    void SetUp() override {
        SimTransferSession::SetUp();
        heldDownload = FzSampleDump{};
        heldDownloadShown = false;
        shellState = ShellState{};
    }
    void TearDown() override {
        mpu401_card_set_message_gap(0);
        SimTransferSession::TearDown();
    }
    // The simulator holds the dump that description makes; the screen starts with script.
    void start(const std::string& options, const std::string& script,
               const std::string& description = WholeDump) {
        heldDownload = FzSampleDump{};
        dump = make_dump(description);
        dumpBytes = file_bytes(dump, size_t(TotalBlocks) * FzBlockBytes);
        connect(dump + ",fast" + options, script);
    }
    // As the outer loop does before each download.
    bool download() {
        clear_parameter_image();
        heldDownloadShown = false;
        shellState.downloadRequested = true;
        return fz_download();
    }
    // What a save of the data shown writes.
    Bytes saved() {
        const std::string path = dir + "/SAVED.FZF";
        EXPECT_EQ(write_sample_dump(heldDownload, parameterImage, path).error,
                  DumpWriteError::None);
        return file_bytes(path, size_t(TotalBlocks + 1) * FzBlockBytes);
    }
    Bytes blocks(int from, int count) const {
        return Bytes(dumpBytes.begin() + from * FzBlockBytes,
                     dumpBytes.begin() + (from + count) * FzBlockBytes);
    }
};

TEST_F(SampleTransfers, AWholeDownloadSavesTheDumpTheSimulatorHolds) {
    start("", "y");
    ASSERT_TRUE(download());
    EXPECT_TRUE(shown(Question));
    EXPECT_TRUE(heldDownloadShown);
    EXPECT_EQ(viewState.blocksRead, ParameterBlocks);
    EXPECT_EQ(dumpHeader.lengthBlocks, TotalBlocks);
    EXPECT_EQ(dumpHeader.openCount, SampleBlocks);
    EXPECT_EQ(saved(), dumpBytes);
    const std::string heard = letters(cable().sampler.commands);
    EXPECT_EQ(heard.substr(heard.size() - 3), "rqq");
    EXPECT_EQ(cable().sampler.dataSent, TotalBlocks * FzMessagesPerBlock);
}

// Blocks past the image are refused before any is stored: neither the image nor the held dump
// changes.
TEST_F(SampleTransfers, AnOpenOfMoreParameterBlocksThanTheImageHoldsIsRefused) {
    start(",banks=20,voices=64", "y Enter");
    heldDownload.wholeBlocks = 3;
    std::memset(parameterImage.bytes, 0x5A, sizeof parameterImage.bytes);
    shellState.downloadRequested = true;
    EXPECT_FALSE(fz_download());
    EXPECT_TRUE(reported(" The FZ announces 44 blocks; 25 fit. \n Transfer aborted. \n"));
    for (uint8_t b : parameterImage.bytes) ASSERT_EQ(b, 0x5A);
    EXPECT_EQ(heldDownload.wholeBlocks, 3);
    EXPECT_EQ(letters(cable().sampler.commands), "*qq");
}

// The parameter download never looked at the OPEN's word: with "no" it is what it was, as against
// a sampler that announces no sample blocks.
TEST_F(SampleTransfers, NoIsTheParameterDownloadByteForByte) {
    struct Run {
        std::string heard;
        Bytes image;
        DumpFileHeader header;
        std::vector<std::string> boxes;
        long dataSent;
    };
    auto run = [&](bool announced) {
        start("", announced ? "n Enter" : "Enter");
        if (!announced) cable().sampler.openWord = 0;
        EXPECT_TRUE(download());
        return Run{letters(cable().sampler.commands),
                   Bytes(parameterImage.bytes, parameterImage.bytes + ImageSize), dumpHeader,
                   batch_messages(), cable().sampler.dataSent};
    };
    const Run no = run(true);
    EXPECT_TRUE(shown(Question));
    const Run before = run(false);
    EXPECT_FALSE(shown(Question));
    EXPECT_EQ(no.heard, before.heard);
    EXPECT_EQ(no.image, before.image);
    EXPECT_EQ(std::memcmp(&no.header, &before.header, sizeof no.header), 0);
    EXPECT_EQ(no.boxes, before.boxes);
    EXPECT_EQ(no.dataSent, before.dataSent);
    EXPECT_EQ(no.header.lengthBlocks, 5);
    EXPECT_EQ(no.header.openCount, 0);
    EXPECT_FALSE(heldDownloadShown);
}

// The sampler falls silent inside a block; the blocks before it are kept, shown when the user wants
// them, and a second download goes on from them: the sampler sends everything again, and a held
// block that now differs makes way for the new data.
TEST_F(SampleTransfers, AFailureKeepsWhatArrivedAndTheNextDownloadGoesOn) {
    struct Case {
        const char* what;
        int failingBlock;
        const char* answers; // to the failure box and the question after it
        bool shownAfter;
        int changedBlock = -1; // the simulator's data changes here before the second download
    };
    const Case cases[] = {
        {"a parameter block", 2, "Enter Enter", false},
        {"the first sample block", ParameterBlocks, "Enter n", false},
        {"a middle sample block", ParameterBlocks + 4, "Enter y", true},
        {"the last sample block", TotalBlocks - 1, "Enter n", false},
        {"a middle sample block, the data changed", ParameterBlocks + 4, "Enter n", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("", std::string("y ") + c.answers + " y y");
        cable().sampler.faults.silentAfter = 1 + c.failingBlock * FzMessagesPerBlock + 5;
        EXPECT_EQ(download(), c.shownAfter);
        EXPECT_TRUE(reported(" No DATA MIDI received. \n Transfer aborted. \n Press any PC key. "));
        EXPECT_EQ(heldDownload.wholeBlocks, c.failingBlock);
        EXPECT_EQ(heldDownloadShown, c.shownAfter);
        for (int block = 0; block < c.failingBlock; ++block)
            ASSERT_EQ(Bytes(heldDownload.block(block), heldDownload.block(block) + FzBlockBytes),
                      blocks(block, 1))
                << block;
        if (c.shownAfter) {
            // Saved cut in its sample blocks: the header still counts the whole dump.
            const Bytes cut = saved();
            EXPECT_EQ(cut, Bytes(dumpBytes.begin(), dumpBytes.begin() + c.failingBlock * 1024));
        }

        FzSimulator& sim = cable().sampler;
        sim.faults.silentAfter = -1;
        sim.answers = 0;
        if (c.changedBlock >= 0) {
            sim.memory[size_t(c.changedBlock) * FzBlockBytes + 7] ^= 0x40;
            dumpBytes[size_t(c.changedBlock) * FzBlockBytes + 7] ^= 0x40;
        }
        const long sentBefore = sim.dataSent;
        ASSERT_TRUE(download());
        EXPECT_TRUE(shown(" The last download of this data stopped at block " +
                          std::to_string(c.failingBlock) + " of 12."));
        EXPECT_EQ(sim.dataSent - sentBefore, TotalBlocks * FzMessagesPerBlock);
        EXPECT_TRUE(heldDownload.complete());
        EXPECT_EQ(saved(), dumpBytes);
    }
}

// Esc between two messages: the sampler is told with CLOSE, and what came is kept.
TEST_F(SampleTransfers, EscInTheMiddleClosesCleanlyAndKeepsWhatArrived) {
    start("", "y");
    // The key is pressed once six blocks have come.
    pc_set_tick_source([]() -> uint32_t {
        static bool pressed = false;
        if (!pressed && fz_sim_current_cable()->sampler.dataSent >= 6 * FzMessagesPerBlock) {
            batch_type("Esc Enter n");
            pressed = true;
        }
        return fast_ticks();
    });
    EXPECT_FALSE(download());
    // The progress window as the key came.
    EXPECT_TRUE(shown(" Block 6 of 12, 6144 of 12288 bytes, 50%"));
    EXPECT_TRUE(shown(" About "));
    EXPECT_TRUE(shown(" left. Esc stops the transfer."));
    EXPECT_TRUE(reported(" Transfer stopped. \n Press any PC key. "));
    EXPECT_EQ(heldDownload.wholeBlocks, 6);
    const FzSimulator& sim = cable().sampler;
    EXPECT_EQ(sim.state, SimIdle);
    const std::string heard = letters(sim.commands);
    EXPECT_EQ(heard.substr(heard.size() - 3), "rqq"); // the last DATA asked for, then CLOSE
    EXPECT_EQ(sim.dataSent, 6 * FzMessagesPerBlock);
}

// Uploads with the sample blocks from the three places they are kept, refused where the header's
// word disagrees with the dump, and through a cable that garbles a long message following the one
// before it within 4 ms: it fails, unless a gap of 5 ms keeps them apart.
TEST_F(SampleTransfers, UploadsLeaveTheSimulatorHoldingTheDump) {
    struct Case {
        const char* what;
        const char* options;
        std::string description; // of the dump uploaded
        bool downloaded;         // it came by a download with the sample blocks
        int gapMilliseconds;
        const char* refusal; // null: sent
    };
    const Case cases[] = {
        {"a loaded dump", "", WholeDump, false, 0, nullptr},
        {"a downloaded dump", "", WholeDump, true, 0, nullptr},
        {"a word that disagrees", "", Layout, false, 0,
         " The header counts 0 sample blocks at offset 12, its length 8. \n"},
        {"a garbling cable", ",garble=4", WholeDump, false, 0,
         " Resend count exceeded. \n Transfer aborted. \n Press any PC key. "},
        {"a garbling cable and the gap", ",garble=4", WholeDump, false, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.options, std::string(c.downloaded ? "y " : "") + "y y Enter", c.description);
        cable().ownNow = cable_now(cable());
        cable().ownClock = true;
        if (c.downloaded) {
            ASSERT_TRUE(download());
            shellState.downloadRequested = true;
        } else {
            shellState.downloadRequested = false;
            ASSERT_TRUE(load_dump_file(dump.c_str()));
        }
        FzSimulator& sim = cable().sampler;
        fz_sim_set_data(sim, 0, 0, 0, nullptr, 0);
        const Bytes before = sim.memory;
        mpu401_card_set_message_gap(c.gapMilliseconds * 1000);
        shellState.uploadAllowed = true;
        upload_command();
        if (c.refusal) {
            bool told = false;
            for (const std::string& box : batch_messages()) told |= box.find(c.refusal) == 0;
            EXPECT_TRUE(told);
            EXPECT_EQ(sim.memory, before);
            EXPECT_EQ(sim.uploadsClosed, 0);
            continue;
        }
        EXPECT_TRUE(reported(" Parameters and sample blocks sent to the FZ. "));
        EXPECT_EQ(sim.memory, dumpBytes);
        EXPECT_EQ(sim.openWord, SampleBlocks);
        EXPECT_EQ(sim.uploadsClosed, 1);
    }
}

} // namespace

} // namespace sonavel
