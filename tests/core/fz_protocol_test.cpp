// The block exchange, the download and the upload over a scripted link: what goes out, in which
// order with what the observer is told, and the error value each failure returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/scripted_fz_link.h"

namespace sonavel {

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<ScriptedReply> repeated(const ScriptedReply& r, int times) {
    return std::vector<ScriptedReply>(size_t(times), r);
}

std::string times(char letter, int count) {
    return std::string(size_t(count), letter);
}

// A block whose bytes all differ from their neighbours.
struct Block {
    uint8_t bytes[FzBlockBytes];
    Block() {
        for (int i = 0; i < FzBlockBytes; ++i) bytes[i] = uint8_t(i * 13 + 1);
    }
};

TEST(FzBlockExchange, SendBlockPacksEveryMessageAndWaitsForItsOk) {
    ScriptedExchange x(repeated(fz_reply(FzOk), 16));
    Block block;
    block.bytes[0] = 0xA5;
    ASSERT_EQ(x.protocol.send_block(block.bytes), FzError::None);
    ASSERT_EQ(x.link.sent.size(), 16u);
    for (size_t i = 0; i < x.link.sent.size(); ++i) {
        const Bytes& m = x.link.sent[i];
        ASSERT_EQ(m.size(), size_t(FzMaxMessageLength));
        EXPECT_EQ(Bytes(m.begin(), m.begin() + 6), (Bytes{0xF0, 0x44, 0x02, 0x00, 0x70, 0x74}));
        EXPECT_EQ(m[FzChecksumIndex], fz_checksum(&m[FzFieldIndex]));
        uint8_t data[FzDataBytes];
        fz_unpack_nibbles(&m[FzFieldIndex], data);
        EXPECT_EQ(Bytes(data, data + 64), Bytes(block.bytes + 64 * i, block.bytes + 64 * i + 64))
            << i;
    }
    EXPECT_EQ(x.link.sent[0][6], 0x05);
    EXPECT_EQ(x.link.sent[0][7], 0x0A);
}

TEST(FzBlockExchange, SendBlockGivesUpAfterNineResendsOrTenPolls) {
    struct Case {
        const char* what;
        std::vector<ScriptedReply> replies;
        FzError error;
        int dataSent;
    };
    const Case cases[] = {
        {"ten ERRs", repeated(fz_reply(FzErr), 10), FzError::ResendCountExceeded, 10},
        {"nine empty polls, then ERR", {fz_reply(FzErr, 9)}, FzError::NoReply, 2},
        {"nine ERRs, then OK for all",
         [] {
             std::vector<ScriptedReply> r = repeated(fz_reply(FzErr), 9);
             for (int i = 0; i < 16; ++i) r.push_back(fz_reply(FzOk));
             return r;
         }(),
         FzError::None, 10 + 15},
    };
    for (const Case& c : cases) {
        ScriptedExchange x(c.replies);
        Block block;
        EXPECT_EQ(x.protocol.send_block(block.bytes), c.error) << c.what;
        EXPECT_EQ(x.link.record,
                  times('t', c.dataSent) + (c.error == FzError::None ? "" : failed_event(c.error)))
            << c.what;
    }
}

TEST(FzBlockExchange, OnlyTheCommandPlaceOfAReplyCounts) {
    // Another maker's System Exclusive with 0x72 where an FZ message has its command; and channel
    // messages, which are no reply at all.
    const ScriptedReply foreignOk = {0, {0xFF, 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x72, 0xF7}};
    const ScriptedReply noteOn = {0, {0x00, 0x90, 0x3C, 0x40}};
    std::vector<ScriptedReply> replies;
    for (int i = 0; i < 16; ++i) {
        replies.push_back(noteOn);
        replies.push_back(foreignOk);
    }
    ScriptedExchange x(replies);
    Block block;
    EXPECT_EQ(x.protocol.send_block(block.bytes), FzError::None);
    EXPECT_EQ(x.count(FzData), 16);
}

TEST(FzBlockExchange, ReceiveBlockAsksAgainForABadCopyUpToFourTimes) {
    uint8_t sampler[FzBlockBytes];
    for (int i = 0; i < FzBlockBytes; ++i) sampler[i] = uint8_t(255 - i);
    for (int badCopies : {4, 5}) {
        std::vector<ScriptedReply> replies = repeated(fz_data_reply(sampler, true), badCopies);
        for (int i = 0; i < 16; ++i) replies.push_back(fz_data_reply(sampler + 64 * i));
        ScriptedExchange x(replies);
        Block block;
        const bool good = badCopies == 4;
        EXPECT_EQ(x.protocol.receive_block(block.bytes),
                  good ? FzError::None : FzError::ErrorCountExceeded);
        std::string expected = "r";
        for (int i = 0; i < 4; ++i) expected += "sr";
        if (good) {
            expected += times('r', 15);
            EXPECT_EQ(Bytes(block.bytes, block.bytes + FzBlockBytes),
                      Bytes(sampler, sampler + FzBlockBytes));
        } else {
            // The failure is told before the two CLOSEs go out.
            expected += failed_event(FzError::ErrorCountExceeded) + "qq";
        }
        EXPECT_EQ(x.link.record, expected) << badCopies;
    }
}

TEST(FzBlockExchange, ReceiveBlockGivesUpAfterTenPollsWithoutData) {
    ScriptedExchange x({fz_reply(FzOk), fz_reply(FzErr), {0, {0x00, 0x90, 0x3C, 0x40}}});
    Block block;
    EXPECT_EQ(x.protocol.receive_block(block.bytes), FzError::NoData);
    EXPECT_EQ(x.link.record, times('r', 10) + failed_event(FzError::NoData));
}

TEST(FzBlockExchange, ADataMessageOfTheWrongLengthIsABadCopy) {
    uint8_t sampler[FzDataBytes] = {1, 2, 3};
    ScriptedReply longer = fz_data_reply(sampler);
    longer.bytes.insert(longer.bytes.end() - 1, {0x00, 0x00}); // checksum still right at 135
    std::vector<ScriptedReply> replies = {longer};
    for (int i = 0; i < 16; ++i) replies.push_back(fz_data_reply(sampler));
    ScriptedExchange x(replies);
    Block block;
    EXPECT_EQ(x.protocol.receive_block(block.bytes), FzError::None);
    EXPECT_EQ(x.count(FzErr), 1);
}

// Replies for a download: an ERR, which is passed over, the sampler's OPEN announcing these
// counts, then DATA messages of the bytes for this many blocks.
std::vector<ScriptedReply> sampler_replies(uint8_t banks, uint8_t voices, const uint8_t* data,
                                           int blocks) {
    std::vector<ScriptedReply> replies = {fz_reply(FzErr), fz_open_reply(banks, voices)};
    for (int i = 0; i < blocks * FzMessagesPerBlock; ++i)
        replies.push_back(fz_data_reply(data + i * FzDataBytes));
    return replies;
}

TEST(FzDownload, FillsImageAndHeaderAndClosesTwice) {
    uint8_t sampler[3 * FzBlockBytes];
    for (int i = 0; i < 3 * FzBlockBytes; ++i) sampler[i] = uint8_t(i % 251);
    ScriptedExchange x(sampler_replies(1, 1, sampler, 3));
    ParameterImage image{};
    DumpFileHeader header{};
    header.unused9 = 0x99;
    ASSERT_EQ(x.protocol.download(image, header), FzError::None);
    EXPECT_EQ(x.link.record, "*[open 3][started 3][remaining 3]" + times('r', 16) +
                                 "[remaining 3]" + times('r', 16) + "[remaining 2]" +
                                 times('r', 16) + "[remaining 1]rqq");
    EXPECT_EQ(x.link.sent[0],
              (Bytes{0xF0, 0x44, 0x02, 0x00, 0x70, 0x7F, 0x7F, 0x7F, 0x00, 0x00, 0xF7}));
    EXPECT_EQ(header.magic1, DumpMagic1);
    EXPECT_EQ(header.magic2, DumpMagic2);
    EXPECT_EQ(header.version, DumpVersion);
    EXPECT_EQ(header.bankCount, 1);
    EXPECT_EQ(header.voiceCount, 1);
    EXPECT_EQ(header.lengthBlocks, 3);
    EXPECT_EQ(header.unused9, 0x99) << "left as it was";
    Bytes expected(sampler, sampler + sizeof sampler);
    std::memcpy(&expected[HeaderOffset], &header, sizeof header);
    EXPECT_EQ(Bytes(image.bytes, image.bytes + sizeof sampler), expected);
}

TEST(FzDownload, FailuresReturnTheirErrorAndKeepWhatCame) {
    uint8_t sampler[2 * FzBlockBytes];
    std::memset(sampler, 0x11, sizeof sampler);
    std::vector<ScriptedReply> silentInBlock1 = sampler_replies(0, 0, sampler, 2);
    silentInBlock1.resize(silentInBlock1.size() - 10);
    struct Case {
        const char* what;
        std::vector<ScriptedReply> replies;
        FzError error;
        std::string record;
        int bytesKept;
    };
    const Case cases[] = {
        {"no OPEN", repeated(fz_reply(FzOk), 10), FzError::NoOpen,
         "*" + failed_event(FzError::NoOpen), 0},
        {"more blocks than the image holds",
         {fz_open_reply(20, 64)},
         FzError::TooManyBlocks,
         "*[open 37]" + failed_event(FzError::TooManyBlocks, 37) + "qq",
         0},
        {"the sampler falls silent in block 1", silentInBlock1, FzError::NoData,
         "*[open 2][started 2][remaining 2]" + times('r', 16) + "[remaining 2]" +
             times('r', 6 + 10) + failed_event(FzError::NoData),
         FzBlockBytes + 6 * FzDataBytes},
    };
    for (const Case& c : cases) {
        ScriptedExchange x(c.replies);
        ParameterImage image{};
        DumpFileHeader header{};
        EXPECT_EQ(x.protocol.download(image, header), c.error) << c.what;
        EXPECT_EQ(x.link.record, c.record) << c.what;
        EXPECT_EQ(std::count(image.bytes, image.bytes + ImageSize, 0x11), c.bytesKept) << c.what;
    }
}

// The word of the OPEN's bytes 9-12 offers the sample blocks, but only from an OPEN that came
// whole: one cut short, or with a byte there that is no nibble, downloads the parameters as ever.
TEST(FzDownload, OnlyAWholeOpenOffersSampleBlocks) {
    struct Offers final : FzObserver {
        int offered = -1;
        void open_received(int) override {}
        void transfer_started(int) override {}
        void blocks_remaining(int) override {}
        void failed(FzError, int) override {}
        void wait_seconds(int) override {}
        bool sample_blocks_offered(int blocks) override {
            offered = blocks;
            return false;
        }
    };
    auto open_with = [](std::vector<uint8_t> word, size_t cutTo) {
        ScriptedReply open = fz_open_reply(1, 2);
        std::copy(word.begin(), word.end(), open.bytes.begin() + MidiInNibbleIndex + 3);
        open.bytes.resize(std::min(open.bytes.size(), cutTo));
        return open;
    };
    const struct {
        const char* what;
        ScriptedReply open;
        int offered;
    } cases[] = {
        {"a whole OPEN", open_with({0x3, 0x2, 0x1, 0x0}, 99), 0x123},
        {"no sample blocks", open_with({0, 0, 0, 0}, 99), -1},
        {"an OPEN cut short", open_with({0x3, 0x2, 0x1, 0x0}, 14), -1},
        {"a byte that is no nibble", open_with({0x3, 0x12, 0x1, 0x0}, 99), -1},
    };
    for (const auto& c : cases) {
        ScriptedFzLink link;
        link.replies.push_back(c.open);
        Offers observer;
        FzProtocol protocol(link, observer, 0);
        ParameterImage image{};
        DumpFileHeader header{};
        FzSampleDump dump;
        protocol.download(image, header, &dump);
        EXPECT_EQ(observer.offered, c.offered) << c.what;
    }
}

struct FzUpload : testing::Test {
    ParameterImage image{};
    DumpFileHeader header{};
    void SetUp() override {
        for (int i = 0; i < ImageSize; ++i) image.bytes[i] = uint8_t(i * 7 + i / 1024);
    }
};

TEST_F(FzUpload, SendsTheHeaderLengthLessOneBlockAfterAPause) {
    header.kind = BankDump;
    header.bankCount = 1;
    header.voiceCount = 3;
    header.lengthBlocks = 3;
    header.openCount = 0x1234;
    std::vector<ScriptedReply> replies = repeated(fz_reply(FzOk), 33);
    replies[0].emptyPollsBefore = 9;
    ScriptedExchange x(replies, 11);
    ASSERT_EQ(x.protocol.upload(image, header, 2), FzError::None);
    EXPECT_EQ(x.link.record, "[started 3]*[wait 1]p[remaining 3][remaining 2]" + times('t', 16) +
                                 "[remaining 1]" + times('t', 16) + "q");
    EXPECT_EQ(x.link.sent[0],
              (Bytes{0xF0, 0x44, 0x02, 0x00, 0x7B, 0x7F, 0x7F, 0x7F, 0x02, 0x01, 0xF7}));
    EXPECT_EQ(x.link.sent[1], (Bytes{0xF0, 0x44, 0x02, 0x00, 0x7B, 0x70, 0x02, 0x01, 0x03, 0x04,
                                     0x03, 0x02, 0x01, 0x7F, 0x7F, 0xF7}));
    Bytes sent;
    for (size_t i = 2; i < x.link.sent.size() - 1; ++i) {
        uint8_t data[FzDataBytes];
        fz_unpack_nibbles(&x.link.sent[i][FzFieldIndex], data);
        sent.insert(sent.end(), data, data + FzDataBytes);
    }
    EXPECT_EQ(sent, Bytes(image.bytes, image.bytes + 2 * FzBlockBytes));
}

TEST_F(FzUpload, FailuresReturnTheirError) {
    struct Case {
        const char* what;
        int length;
        int imageBlocks;
        std::vector<ScriptedReply> replies;
        FzError error;
        std::string record;
    };
    std::vector<ScriptedReply> tenErrs = repeated(fz_reply(FzErr), 11);
    tenErrs[0] = fz_reply(FzOk);
    const std::string opened = "[started 5]*[wait 1]p[remaining 5]";
    const Case cases[] = {
        {"no blocks",
         0,
         4,
         {},
         FzError::LengthOutOfRange,
         failed_event(FzError::LengthOutOfRange, 0)},
        {"no parameter blocks in the image",
         5,
         -1,
         {},
         FzError::LengthOutOfRange,
         failed_event(FzError::LengthOutOfRange, 0)},
        {"ERR to the OPEN",
         5,
         4,
         {fz_reply(FzErr)},
         FzError::OpenRejected,
         opened + failed_event(FzError::OpenRejected)},
        {"no answer to the OPEN",
         5,
         4,
         {},
         FzError::NoReply,
         opened + failed_event(FzError::NoReply)},
        {"no answer to a DATA message",
         5,
         4,
         {fz_reply(FzOk)},
         FzError::NoReply,
         opened + "[remaining 4]t" + failed_event(FzError::NoReply)},
        {"ten ERRs to a DATA message", 5, 4, tenErrs, FzError::ResendCountExceeded,
         opened + "[remaining 4]" + times('t', 10) + failed_event(FzError::ResendCountExceeded)},
    };
    for (const Case& c : cases) {
        ScriptedExchange x(c.replies);
        header.lengthBlocks = uint16_t(c.length);
        EXPECT_EQ(x.protocol.upload(image, header, c.imageBlocks), c.error) << c.what;
        EXPECT_EQ(x.link.record, c.record) << c.what;
    }
}

TEST_F(FzUpload, NeverSendsMoreThanTheImageHolds) {
    struct Case {
        int length, imageBlocks, blocksSent;
    };
    const Case cases[] = {{1, 4, 0}, {7, 4, 4}, {0xFFFF, 25, 25}, {26, 30, 25}};
    for (const Case& c : cases) {
        ScriptedExchange x(repeated(fz_reply(FzOk), 1 + c.blocksSent * FzMessagesPerBlock));
        header.lengthBlocks = uint16_t(c.length);
        EXPECT_EQ(x.protocol.upload(image, header, c.imageBlocks), FzError::None) << c.length;
        EXPECT_EQ(x.count(FzData), c.blocksSent * FzMessagesPerBlock) << c.length;
        EXPECT_EQ(x.link.commands().back(), FzClose) << c.length;
    }
}

} // namespace

} // namespace sonavel
