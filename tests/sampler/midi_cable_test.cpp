#include <gtest/gtest.h>

#include <vector>

#include "sampler/midi_cable.h"

namespace sonavel {

namespace {

const uint8_t DownloadRequest[] = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x7F, 0x7F, 0x7F, 0, 0, 0xF7};

struct CableTest : testing::Test {
    MidiCable cable;
    void SetUp() override {
        cable.ownClock = true;
        cable.ownNow = 1000;
        fz_sim_set_data(cable.sampler, 0, 1, 0, nullptr, 0);
    }
    int receive_at(int64_t now) {
        cable.ownNow = now;
        uint8_t buffer[64];
        return cable_receive(cable, buffer, sizeof buffer);
    }
};

TEST_F(CableTest, EveryByteTakesItsWireTimeEachWay) {
    cable_send(cable, DownloadRequest, sizeof DownloadRequest);
    EXPECT_EQ(cable_next_arrival(cable), 1000 + 320);
    // The sampler hears the request's last byte at 1000 + 11 * 320 and answers at once with the
    // 16 bytes of its OPEN.
    const int64_t heard = 1000 + 11 * 320;
    EXPECT_EQ(receive_at(heard - 1), 0);
    EXPECT_EQ(receive_at(heard + 16 * 320 - 1), 15);
    EXPECT_EQ(receive_at(heard + 16 * 320), 1);
    EXPECT_EQ(cable_next_arrival(cable), -1);
}

TEST_F(CableTest, LateReadsDoNotStretchTheWire) {
    cable_send(cable, DownloadRequest, sizeof DownloadRequest);
    EXPECT_EQ(receive_at(1000 + 27 * 320), 16); // all of the OPEN, timed from the request
}

TEST_F(CableTest, WithoutDelayEverythingArrivesAtOnce) {
    cable.byteMicroseconds = 0;
    cable_send(cable, DownloadRequest, sizeof DownloadRequest);
    EXPECT_EQ(receive_at(1000), 16);
}

TEST_F(CableTest, AnUnpluggedCableCarriesNothingMore) {
    cable.byteMicroseconds = 0;
    cable.unplugAfter = 11 + 5;
    cable_send(cable, DownloadRequest, sizeof DownloadRequest);
    EXPECT_EQ(receive_at(1000), 5);
    cable_send(cable, DownloadRequest, sizeof DownloadRequest);
    EXPECT_EQ(receive_at(1000), 0);
    EXPECT_TRUE(cable.unplugged);
}

} // namespace

} // namespace sonavel
