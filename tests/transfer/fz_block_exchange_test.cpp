#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/parameter_image.h"
#include "mpu/mpu.h"
#include "platform/batch.h"
#include "transfer/fz_transfer.h"
#include "transfer/scripted_mpu.h"
#include "ui/window.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct BlockExchangeTest : testing::Test {
    uint8_t block[FzBlockBytes];

    void start(std::vector<ScriptedReply> replies, const std::string& script = "Enter") {
        batch_reset(script);
        if (!baseWindow) make_base_window();
        select_window(baseWindow);
        scripted_mpu_attach(0x330, {});
        ASSERT_EQ(mpu_open(0), 1);
        scripted_mpu_attach(0x330, std::move(replies));
        for (int i = 0; i < FzBlockBytes; ++i) block[i] = uint8_t(i * 13 + 1);
    }
    void TearDown() override {
        scripted_mpu_detach();
        if (baseWindow && baseWindow->above) close_window(baseWindow->above);
        batch_finish();
    }
    static bool reported(const std::string& text) {
        for (const std::string& message : batch_messages())
            if (message == text) return true;
        return false;
    }
    // The command bytes of what the host sent.
    static Bytes commands() {
        Bytes result;
        for (const Bytes& m : scripted_mpu_sent()) result.push_back(m.at(FzCommandIndex));
        return result;
    }
    static long count(uint8_t command) {
        const Bytes c = commands();
        return std::count(c.begin(), c.end(), command);
    }
};

ScriptedReply reply(uint8_t command, int emptyPollsBefore = 0) {
    return {emptyPollsBefore, scripted_fz_reply(command)};
}

// FF and a DATA message of these 64 bytes, its checksum spoilt when bad.
ScriptedReply data_reply(const uint8_t* data, bool bad = false) {
    Bytes m = {0xFF, 0xF0, 0x44, 0x02, 0x00, 0x70, FzData};
    m.resize(1 + FzMaxMessageLength);
    fz_pack_nibbles(data, &m[MidiInNibbleIndex]);
    m[MidiInChecksumIndex] = fz_checksum(&m[MidiInNibbleIndex]) ^ (bad ? 0x01 : 0x00);
    m.back() = 0xF7;
    return {0, m};
}

std::vector<ScriptedReply> repeated(const ScriptedReply& r, int times) {
    return std::vector<ScriptedReply>(size_t(times), r);
}

TEST_F(BlockExchangeTest, SendBlockPacksEveryMessageAndWaitsForItsOk) {
    start(repeated(reply(FzOk), 16));
    block[0] = 0xA5;
    ASSERT_EQ(fz_send_block(block), 1);
    const auto& sent = scripted_mpu_sent();
    ASSERT_EQ(sent.size(), 16u);
    for (size_t i = 0; i < sent.size(); ++i) {
        const Bytes& m = sent[i];
        ASSERT_EQ(m.size(), size_t(FzMaxMessageLength));
        EXPECT_EQ(Bytes(m.begin(), m.begin() + 6), (Bytes{0xF0, 0x44, 0x02, 0x00, 0x70, 0x74}));
        EXPECT_EQ(m[FzChecksumIndex], fz_checksum(&m[FzFieldIndex]));
        uint8_t data[FzDataBytes];
        fz_unpack_nibbles(&m[FzFieldIndex], data);
        EXPECT_EQ(Bytes(data, data + 64), Bytes(block + 64 * i, block + 64 * i + 64)) << i;
    }
    EXPECT_EQ(sent[0][6], 0x05);
    EXPECT_EQ(sent[0][7], 0x0A);
}

TEST_F(BlockExchangeTest, SendBlockGivesUpAfterNineResendsOrTenPolls) {
    struct Case {
        const char* what;
        std::vector<ScriptedReply> replies;
        const char* message;
        long dataSent;
    };
    const Case cases[] = {
        {"ten ERRs", repeated(reply(FzErr), 10),
         " Resend count exceeded. \n Transfer aborted. \n Press any PC key. ", 10},
        {"nine empty polls, then ERR",
         {reply(FzErr, 9)},
         " No OK or ERR MIDI received. \n Transfer aborted. \n Press any PC key. ",
         2},
        {"nine ERRs, then OK for all",
         [] {
             std::vector<ScriptedReply> r = repeated(reply(FzErr), 9);
             for (int i = 0; i < 16; ++i) r.push_back(reply(FzOk));
             return r;
         }(),
         nullptr, 10 + 15},
    };
    for (const Case& c : cases) {
        start(c.replies);
        EXPECT_EQ(fz_send_block(block), c.message ? 0 : 1) << c.what;
        if (c.message) {
            EXPECT_TRUE(reported(c.message)) << c.what;
        }
        EXPECT_EQ(count(FzData), c.dataSent) << c.what;
    }
}

TEST_F(BlockExchangeTest, OnlyTheCommandPlaceOfAReplyCounts) {
    // Another maker's System Exclusive with 0x72 where an FZ message has its command; and channel
    // messages, which are no reply at all.
    const ScriptedReply foreignOk = {0, {0xFF, 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x72, 0xF7}};
    const ScriptedReply noteOn = {0, {0x00, 0x90, 0x3C, 0x40}};
    std::vector<ScriptedReply> replies;
    for (int i = 0; i < 16; ++i) {
        replies.push_back(noteOn);
        replies.push_back(foreignOk);
    }
    start(replies);
    EXPECT_EQ(fz_send_block(block), 1);
    EXPECT_EQ(count(FzData), 16);
}

TEST_F(BlockExchangeTest, ReceiveBlockAsksAgainForABadCopyUpToFourTimes) {
    uint8_t sampler[FzBlockBytes];
    for (int i = 0; i < FzBlockBytes; ++i) sampler[i] = uint8_t(255 - i);
    struct Case {
        int badCopies;
        int result;
    };
    for (const Case c : {Case{4, 1}, Case{5, 0}}) {
        std::vector<ScriptedReply> replies = repeated(data_reply(sampler, true), c.badCopies);
        for (int i = 0; i < 16; ++i) replies.push_back(data_reply(sampler + 64 * i));
        start(replies);
        EXPECT_EQ(fz_receive_block(block), c.result) << c.badCopies;
        EXPECT_EQ(count(FzErr), 4) << c.badCopies;
        Bytes expected = {FzOk};
        for (int i = 0; i < 4; ++i) {
            expected.push_back(FzErr);
            expected.push_back(FzOk);
        }
        if (c.result) {
            for (int i = 0; i < 15; ++i) expected.push_back(FzOk);
            EXPECT_EQ(Bytes(block, block + FzBlockBytes), Bytes(sampler, sampler + FzBlockBytes));
        } else {
            expected.insert(expected.end(), {FzClose, FzClose});
            EXPECT_TRUE(reported(" Error count exceeded. \n Store aborted. \n Press any PC key. "));
        }
        EXPECT_EQ(commands(), expected) << c.badCopies;
    }
}

TEST_F(BlockExchangeTest, ReceiveBlockGivesUpAfterTenPollsWithoutData) {
    start({reply(FzOk), reply(FzErr), {0, {0x00, 0x90, 0x3C, 0x40}}});
    EXPECT_EQ(fz_receive_block(block), 0);
    EXPECT_TRUE(reported(" No DATA MIDI received. \n Transfer aborted. \n Press any PC key. "));
    EXPECT_EQ(commands(), Bytes(10, FzOk));
}

TEST_F(BlockExchangeTest, ADataMessageOfTheWrongLengthIsABadCopy) {
    uint8_t sampler[FzDataBytes] = {1, 2, 3};
    ScriptedReply longer = data_reply(sampler);
    longer.bytes.insert(longer.bytes.end() - 1, {0x00, 0x00}); // checksum still right at 135
    std::vector<ScriptedReply> replies = {longer};
    for (int i = 0; i < 16; ++i) replies.push_back(data_reply(sampler));
    start(replies);
    EXPECT_EQ(fz_receive_block(block), 1);
    EXPECT_EQ(count(FzErr), 1);
}

TEST_F(BlockExchangeTest, DownloadEndsWithOkCloseCloseAndThenItsNotice) {
    // The sampler announces no banks and no voices: two blocks.
    std::vector<ScriptedReply> replies = {
        {0, {0xFF, 0xF0, 0x44, 0x02, 0x00, 0x70, FzOpen, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF7}}};
    uint8_t sampler[2 * FzBlockBytes];
    for (int i = 0; i < 2 * FzBlockBytes; ++i) sampler[i] = uint8_t(i % 251);
    for (int i = 0; i < 32; ++i) replies.push_back(data_reply(sampler + 64 * i));
    start(replies);
    ASSERT_EQ(fz_download(), 1);
    const Bytes sent = commands();
    ASSERT_EQ(sent.size(), 1u + 32 + 3);
    EXPECT_EQ(sent.front(), FzRequest);
    EXPECT_EQ(Bytes(sent.end() - 3, sent.end()), (Bytes{FzOk, FzClose, FzClose}));
    // Only the notice of the start had opened when the last CLOSE went out.
    EXPECT_EQ(scripted_mpu_boxes_before().back(), 1u);
    ASSERT_EQ(batch_messages().size(), 2u);
    EXPECT_EQ(batch_messages()[1],
              " Parameters transfered.\n Press ENTER on FZ to reset DATA ERROR "
              "state. \n Then press any PC key. ");
    EXPECT_EQ(viewState.blocksRead, 2);
    EXPECT_EQ(Bytes(parameterImage.bytes + 1024, parameterImage.bytes + 2048),
              Bytes(sampler + 1024, sampler + 2048));
}

} // namespace
