// A test of a loop-back MIDI cable, MIDI out joined to MIDI in: a burst of System Exclusive
// messages of every length goes out with a gap after each, and what comes back is compared with it
// for bytes lost, garbled and come back out of order.
#pragma once

#include <cstdint>
#include <vector>

namespace sonavel {

struct MidiConnection;

constexpr int LoopbackShortest = 5;  // F0, the non-commercial id, two bytes of number, F7
constexpr int LoopbackLongest = 160; // past the 136 bytes of the sampler's DATA message

struct LoopbackResult {
    long sent = 0;      // bytes
    long received = 0;  // bytes
    long lost = 0;      // bytes sent that did not come back
    long garbled = 0;   // bytes that came back changed, or that were never sent
    long reordered = 0; // bytes of messages that came back after a later one
    bool clean() const { return lost == 0 && garbled == 0 && reordered == 0; }
};

// The burst: a message of every length from LoopbackShortest to LoopbackLongest, each numbered.
std::vector<std::vector<uint8_t>> loopback_messages();

// What came back against what was sent.
LoopbackResult compare_loopback(const std::vector<std::vector<uint8_t>>& sent,
                                const std::vector<uint8_t>& received);

// Sends the burst with gapMicroseconds after each message has left the interface, reading what
// comes back as it goes and until the line has been quiet for a while.
LoopbackResult run_loopback_burst(MidiConnection* connection, int gapMicroseconds);

} // namespace sonavel
