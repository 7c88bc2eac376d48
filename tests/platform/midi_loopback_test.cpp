// The loop-back test of --midi-test: what it counts in what came back, and a burst through a
// simulated cable that garbles or drops a byte of every long message that follows the one before
// too closely, on the cable's own clock so that the gaps are the wire's and not the machine's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/midi_connection.h"
#include "platform/midi_loopback.h"
#include "sampler/midi_cable.h"
#include "sampler/sim_connection.h"

namespace sonavel {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes joined(const std::vector<Bytes>& messages) {
    Bytes bytes;
    for (const Bytes& m : messages) bytes.insert(bytes.end(), m.begin(), m.end());
    return bytes;
}

TEST(MidiLoopback, CountsLostGarbledAndReorderedBytes) {
    const std::vector<Bytes> sent = loopback_messages();
    ASSERT_EQ(sent.size(), size_t(LoopbackLongest - LoopbackShortest + 1));
    EXPECT_EQ(sent.front(), (Bytes{0xF0, 0x7D, 0, 0, 0xF7}));
    EXPECT_EQ(sent.back().size(), size_t(LoopbackLongest));
    const long all = long(joined(sent).size());
    const struct {
        const char* what;
        Bytes (*change)(std::vector<Bytes>);
        long lost, garbled, reordered;
    } cases[] = {
        {"all as sent", [](std::vector<Bytes> m) { return joined(m); }, 0, 0, 0},
        {"a byte changed",
         [](std::vector<Bytes> m) {
             m[30][10] ^= 0x01;
             return joined(m);
         },
         0, 1, 0},
        {"a byte dropped",
         [](std::vector<Bytes> m) {
             m[30].erase(m[30].begin() + 10);
             return joined(m);
         },
         // The shorter message is one byte short and, from there on, off by one.
         1, 24, 0},
        {"a message lost",
         [](std::vector<Bytes> m) {
             m.erase(m.begin() + 3);
             return joined(m);
         },
         8, 0, 0},
        {"two messages swapped",
         [](std::vector<Bytes> m) {
             std::swap(m[3], m[4]);
             return joined(m);
         },
         0, 0, 8},
        {"a stray byte",
         [](std::vector<Bytes> m) {
             Bytes bytes = joined(m);
             bytes.insert(bytes.begin(), 0x42);
             return bytes;
         },
         0, 1, 0},
        {"nothing", [](std::vector<Bytes>) { return Bytes{}; }, all, 0, 0},
    };
    for (const auto& c : cases) {
        const LoopbackResult result = compare_loopback(sent, c.change(sent));
        EXPECT_EQ(result.sent, all) << c.what;
        EXPECT_EQ(result.lost, c.lost) << c.what;
        EXPECT_EQ(result.garbled, c.garbled) << c.what;
        EXPECT_EQ(result.reordered, c.reordered) << c.what;
    }
}

TEST(MidiLoopback, AGapAsLongAsTheCablesMakesItClean) {
    fz_sim_register_connection();
    const struct {
        const char* cable;
        int gapMilliseconds;
        bool clean;
    } cases[] = {
        {"loop", 0, true},          {"loop,garble=3", 0, false}, {"loop,garble=3", 2, false},
        {"loop,garble=3", 3, true}, {"loop,drop=3", 2, false},   {"loop,drop=3", 3, true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.cable) + " at " + std::to_string(c.gapMilliseconds);
        std::string error;
        MidiConnection* connection =
            midi_open_connection(("sim:," + std::string(c.cable)).c_str(), &error);
        ASSERT_NE(connection, nullptr) << error;
        fz_sim_current_cable()->ownClock = true;
        const LoopbackResult result = run_loopback_burst(connection, c.gapMilliseconds * 1000);
        midi_close_connection(connection);
        EXPECT_EQ(result.clean(), c.clean) << what;
        EXPECT_EQ(result.reordered, 0) << what;
        if (!c.clean) {
            // A data byte of every message that reaches past the cable's spoilt place.
            const long spoilt = LoopbackLongest - CrampedByteIndex - 1;
            EXPECT_EQ(std::string(c.cable).find("drop") != std::string::npos ? result.lost
                                                                             : result.garbled,
                      spoilt)
                << what;
        }
    }
}

} // namespace

} // namespace sonavel
