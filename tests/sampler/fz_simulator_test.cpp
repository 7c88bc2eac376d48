#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/fz_messages.h"
#include "sampler/fz_simulator.h"

namespace sonavel {

namespace {

using Bytes = std::vector<uint8_t>;

// The host's side, played by hand: whole messages in, the simulator's output cut into messages out.
struct SimHost {
    FzSimulator sim;

    void send(const Bytes& bytes) {
        for (uint8_t b : bytes) fz_sim_input(sim, b);
    }
    void send_short(uint8_t command) { send({0xF0, 0x44, 0x02, 0x00, 0x70, command, 0xF7}); }
    void request(uint8_t kind, uint8_t upload) {
        send({0xF0, 0x44, 0x02, 0x00, 0x70, 0x7F, 0x7F, 0x7F, kind, upload, 0xF7});
    }
    void open_upload(uint8_t kind, uint8_t banks, uint8_t voices, uint16_t word = 0) {
        send({0xF0, 0x44, 0x02, 0x00, 0x70, 0x70, kind, banks, voices, uint8_t(word & 0x0F),
              uint8_t(word >> 4 & 0x0F), uint8_t(word >> 8 & 0x0F), uint8_t(word >> 12), 0x7F, 0x7F,
              0xF7});
    }
    void data(const uint8_t* bytes, bool corrupt = false) {
        Bytes m = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x74};
        m.resize(FzMaxMessageLength);
        fz_pack_nibbles(bytes, &m[FzFieldIndex]);
        m[FzChecksumIndex] = fz_checksum(&m[FzFieldIndex]) ^ (corrupt ? 0x10 : 0x00);
        m.back() = 0xF7;
        send(m);
    }
    // Every System Exclusive the simulator sent since the last call.
    std::vector<Bytes> replies() {
        std::vector<Bytes> messages;
        for (uint8_t b : sim.output) {
            if (b == 0xF0) messages.emplace_back();
            if (!messages.empty() && (messages.back().empty() || messages.back().back() != 0xF7))
                messages.back().push_back(b);
        }
        sim.output.clear();
        return messages;
    }
    uint8_t only_reply() {
        std::vector<Bytes> r = replies();
        return r.size() == 1 ? r[0][FzCommandIndex] : 0;
    }
};

Bytes pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + i / 256);
    return bytes;
}

bool checksum_good(const Bytes& m) {
    return m.size() == size_t(FzMaxMessageLength) &&
           fz_checksum(&m[FzFieldIndex]) == m[FzChecksumIndex];
}

Bytes data_of(const Bytes& m) {
    Bytes data(FzDataBytes);
    fz_unpack_nibbles(&m[FzFieldIndex], data.data());
    return data;
}

TEST(FzSimulator, DownloadAnswersRequestWithOpenAndEveryOkWithTheNextData) {
    SimHost host;
    const Bytes memory = pattern(3 * FzBlockBytes);
    fz_sim_set_data(host.sim, 0, 1, 2, memory.data(), memory.size());
    host.sim.openWord = 0x1234;
    host.request(0, 0);
    std::vector<Bytes> open = host.replies();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0],
              (Bytes{0xF0, 0x44, 0x02, 0x00, 0x70, 0x70, 0, 1, 2, 4, 3, 2, 1, 0, 0, 0xF7}));

    Bytes received;
    for (int i = 0; i < 3 * FzMessagesPerBlock; ++i) {
        host.send_short(FzOk);
        std::vector<Bytes> r = host.replies();
        ASSERT_EQ(r.size(), 1u) << i;
        ASSERT_TRUE(checksum_good(r[0])) << i;
        Bytes d = data_of(r[0]);
        received.insert(received.end(), d.begin(), d.end());
    }
    EXPECT_EQ(received, memory);
    host.send_short(FzOk);
    EXPECT_TRUE(host.replies().empty());
    host.send_short(FzClose);
    host.send_short(FzClose);
    EXPECT_EQ(host.sim.state, SimIdle);
}

TEST(FzSimulator, ErrThenOkBringsTheSameMessageAgainAndNeverSkipsIt) {
    SimHost host;
    const Bytes memory = pattern(2 * FzBlockBytes);
    fz_sim_set_data(host.sim, 0, 0, 0, memory.data(), memory.size());
    host.sim.faults.badChecksums = 2;
    host.sim.faults.faultFrom = 1;
    host.request(0, 0);
    host.replies();
    host.send_short(FzOk);
    ASSERT_TRUE(checksum_good(host.replies().at(0)));
    for (int copy = 0; copy < 3; ++copy) {
        host.send_short(FzOk);
        std::vector<Bytes> r = host.replies();
        ASSERT_EQ(r.size(), 1u);
        // A bad copy is message 1 with its data spoilt, not its checksum.
        EXPECT_EQ(data_of(r[0]) == Bytes(memory.begin() + 64, memory.begin() + 128), copy == 2);
        EXPECT_EQ(checksum_good(r[0]), copy == 2) << copy;
        host.send_short(FzErr); // the last one good, but refused all the same: it comes again
        EXPECT_TRUE(host.replies().empty());
    }
    host.send_short(FzOk);
    EXPECT_EQ(data_of(host.replies().at(0)), Bytes(memory.begin() + 64, memory.begin() + 128));
    host.send_short(FzOk);
    EXPECT_EQ(data_of(host.replies().at(0)), Bytes(memory.begin() + 128, memory.begin() + 192));
    EXPECT_EQ(host.sim.badSent, 2);
}

// Faults stand in front of the answers the host polls for without sending anything: the OPEN of a
// download and every answer of an upload. A DATA message always goes out alone.
TEST(FzSimulator, FaultMessagesStandInFrontOfEveryAnswerButData) {
    const Bytes faults = {0x55, 0x2A, 0x90, 0x3C, 0x40, 0x80, 0x3C, 0x00, 0xF0, 0x41,
                          0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    auto with_faults = [&](uint8_t command) {
        Bytes bytes = faults;
        const Bytes answer = {0xF0, 0x44, 0x02, 0x00, 0x70, command, 0xF7};
        bytes.insert(bytes.end(), answer.begin(), answer.end());
        return bytes;
    };
    SimHost host;
    const Bytes memory = pattern(2 * FzBlockBytes);
    fz_sim_set_data(host.sim, 0, 0, 0, memory.data(), memory.size());
    host.sim.faults.channelNoise = true;
    host.sim.faults.foreignSysex = true;
    host.request(0, 0);
    EXPECT_EQ(Bytes(host.sim.output.begin(), host.sim.output.begin() + faults.size()), faults);
    EXPECT_EQ(host.replies().back()[FzCommandIndex], FzOpen);
    for (int i = 0; i < 2; ++i) {
        host.send_short(FzOk);
        ASSERT_EQ(host.sim.output.size(), size_t(FzMaxMessageLength)) << i;
        std::vector<Bytes> r = host.replies();
        EXPECT_EQ(data_of(r.at(0)), Bytes(memory.begin() + 64 * i, memory.begin() + 64 * i + 64));
    }
    host.send_short(FzClose);

    host.request(0, 1);
    host.open_upload(0, 1, 0);
    EXPECT_EQ(host.sim.output, with_faults(FzOk));
    host.sim.output.clear();
    host.data(memory.data(), true);
    EXPECT_EQ(host.sim.output, with_faults(FzErr));
}

TEST(FzSimulator, RandomBadCopiesFollowTheSeed) {
    auto bad_pattern = [](uint32_t seed) {
        SimHost host;
        const Bytes memory = pattern(2 * FzBlockBytes);
        fz_sim_set_data(host.sim, 0, 0, 0, memory.data(), memory.size());
        host.sim.faults.randomBadPercent = 30;
        host.sim.faults.seed = seed;
        host.request(0, 0);
        host.replies();
        std::vector<bool> bad;
        for (int i = 0; i < 32; ++i) {
            host.send_short(FzOk);
            bad.push_back(!checksum_good(host.replies().at(0)));
        }
        return bad;
    };
    const std::vector<bool> first = bad_pattern(7);
    EXPECT_EQ(first, bad_pattern(7));
    EXPECT_NE(first, bad_pattern(8));
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
}

TEST(FzSimulator, UploadIsCheckedKeptAndBecomesTheData) {
    SimHost host;
    host.request(0, 1);
    EXPECT_TRUE(host.replies().empty());
    host.open_upload(0, 1, 0);
    EXPECT_EQ(host.only_reply(), FzOk);
    const Bytes upload = pattern(FzBlockBytes);
    for (int i = 0; i < FzMessagesPerBlock; ++i) {
        host.data(&upload[64 * i], true);
        EXPECT_EQ(host.only_reply(), FzErr);
        host.data(&upload[64 * i]);
        EXPECT_EQ(host.only_reply(), FzOk);
    }
    host.send_short(FzClose);
    EXPECT_EQ(host.sim.received, upload);
    EXPECT_EQ(host.sim.uploadsClosed, 1);
    EXPECT_EQ(host.sim.bankCount, 1);
    EXPECT_EQ(Bytes(host.sim.memory.begin(), host.sim.memory.begin() + FzBlockBytes), upload);
    EXPECT_EQ(host.sim.memory.size(), size_t(2 * FzBlockBytes));
}

// One bank and two voices take two parameter blocks; three sample blocks follow them both ways. An
// upload closed before its last block leaves the data as it was.
TEST(FzSimulator, SampleBlocksFollowTheParameterBlocksBothWays) {
    SimHost host;
    const Bytes dump = pattern(5 * FzBlockBytes);
    fz_sim_set_data(host.sim, 0, 1, 2, dump.data(), dump.size(), 3);
    host.request(0, 0);
    EXPECT_EQ(host.replies().at(0),
              (Bytes{0xF0, 0x44, 0x02, 0x00, 0x70, 0x70, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0xF7}));
    Bytes received;
    for (int i = 0; i <= 5 * FzMessagesPerBlock; ++i) {
        host.send_short(FzOk);
        for (const Bytes& m : host.replies()) {
            const Bytes d = data_of(m);
            received.insert(received.end(), d.begin(), d.end());
        }
    }
    EXPECT_EQ(received, dump);
    host.send_short(FzClose);

    const Bytes upload = pattern(5 * FzBlockBytes + 1);
    for (const int blocks : {2, 5}) {
        host.request(0, 1);
        host.open_upload(0, 1, 2, 3);
        host.replies();
        for (int i = 0; i < blocks * FzMessagesPerBlock; ++i) host.data(&upload[1 + 64 * i]);
        host.send_short(FzClose);
        const Bytes expected = blocks == 5 ? Bytes(upload.begin() + 1, upload.end()) : dump;
        EXPECT_EQ(host.sim.memory, expected) << blocks;
        EXPECT_EQ(host.sim.openWord, 3) << blocks;
    }
    EXPECT_EQ(host.sim.uploadsCut, 1);
    EXPECT_EQ(host.sim.uploadsClosed, 1);
}

TEST(FzSimulator, UploadFaultsOnDemand) {
    const Bytes block = pattern(FzBlockBytes);
    {
        SimHost host;
        host.sim.faults.errToOpen = true;
        host.request(0, 1);
        host.open_upload(0, 1, 0);
        EXPECT_EQ(host.only_reply(), FzErr);
        host.data(block.data());
        EXPECT_TRUE(host.replies().empty());
    }
    {
        SimHost host;
        host.sim.faults.errToData = 2;
        host.sim.faults.faultFrom = 1;
        host.request(0, 1);
        host.open_upload(0, 1, 0);
        host.replies();
        const uint8_t expected[] = {FzOk, FzErr, FzErr, FzOk};
        for (size_t i = 0; i < std::size(expected); ++i) {
            host.data(&block[i == 0 ? 0 : 64]);
            EXPECT_EQ(host.only_reply(), expected[i]) << i;
        }
        EXPECT_EQ(host.sim.received, Bytes(block.begin(), block.begin() + 128));
    }
}

TEST(FzSimulator, FallsSilentAfterTheGivenAnswers) {
    SimHost host;
    const Bytes memory = pattern(2 * FzBlockBytes);
    fz_sim_set_data(host.sim, 0, 0, 0, memory.data(), memory.size());
    host.sim.faults.silentAfter = 2;
    host.request(0, 0);
    host.send_short(FzOk);
    host.send_short(FzOk);
    std::vector<Bytes> r = host.replies();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][FzCommandIndex], FzOpen);
    EXPECT_EQ(r[1][FzCommandIndex], FzData);
}

TEST(FzSimulator, HearsOnlyWholeFzMessagesOnItsChannel) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool answered;
    };
    const Case cases[] = {
        {"plain request", {0xF0, 0x44, 0x02, 0x00, 0x73, 0x7F, 0x7F, 0x7F, 0, 0, 0xF7}, true},
        {"other channel", {0xF0, 0x44, 0x02, 0x00, 0x70, 0x7F, 0x7F, 0x7F, 0, 0, 0xF7}, false},
        {"other maker", {0xF0, 0x43, 0x02, 0x00, 0x73, 0x7F, 0x7F, 0x7F, 0, 0, 0xF7}, false},
        {"clock inside", {0xF0, 0x44, 0x02, 0xF8, 0x00, 0x73, 0x7F, 0x7F, 0x7F, 0, 0, 0xF7}, true},
        {"cut by a status", {0xF0, 0x44, 0x02, 0x00, 0x73, 0x90, 0x7F, 0x7F, 0, 0, 0xF7}, false},
        {"too short", {0xF0, 0x44, 0x02, 0x00, 0x73, 0x7F, 0xF7}, false},
    };
    for (const Case& c : cases) {
        SimHost host;
        host.sim.channel = 3;
        host.send(c.bytes);
        EXPECT_EQ(host.replies().size(), c.answered ? 1u : 0u) << c.what;
    }
}

} // namespace

} // namespace sonavel
