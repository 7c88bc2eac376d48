// The MIDI cable between the emulated interface and the simulated sampler: each direction carries
// one byte at a time, 10 bits at 31,250 baud (320 microseconds a byte), or without delay for tests.
// Time is the cable's clock in microseconds; the sampler sees each byte at the moment its last bit
// arrives and its answers leave from that moment on, so the exchange runs at wire speed however
// late the host comes to read.
#pragma once

#include <cstdint>
#include <deque>

#include "core/midi_wire.h"
#include "sampler/fz_simulator.h"

namespace sonavel {

constexpr int64_t WireByteMicroseconds = MidiByteMicroseconds; // 3,125 bytes a second

// A long System Exclusive has this byte spoilt or lost on a cramped cable, when it is a data byte:
// a nibble of a DATA message, which its checksum then shows.
constexpr int CrampedByteIndex = 20;

struct TimedByte {
    uint8_t byte;
    int64_t at; // when its last bit has arrived
};

struct MidiCable {
    FzSimulator sampler;
    int64_t byteMicroseconds = WireByteMicroseconds; // 0: no wire delay
    long unplugAfter = -1; // bytes carried (both ways) after which the cable comes out; -1 never
    long vanishAfter = -1; // likewise, after which the interface itself goes away; -1 never
    // A cable of cheap interfaces: a System Exclusive from the host longer than CrampedByteIndex
    // bytes that starts less than this many microseconds after the host's last message has arrived
    // has its byte CrampedByteIndex garbled (crampedDrops: lost). -1: never.
    int64_t crampedGap = -1;
    bool crampedDrops = false;
    bool loopBack = false; // the host's bytes come back to it instead of reaching the sampler
    // The cable keeps time of its own, which runs only while the host waits: a wait for input
    // lasts until the next byte arrives, a drain until the wire is free. Every byte keeps its wire
    // timing, whatever the host's own speed, and no real time passes (tests). Without it the time
    // is the system's monotonic clock.
    bool ownClock = false;
    int64_t ownNow = 0;

    std::deque<TimedByte> toSampler, toHost;
    int64_t toSamplerFree = 0, toHostFree = 0; // when each direction's wire is next free
    long carried = 0;
    bool unplugged = false;
    bool vanished = false; // the interface has gone: its connection reports the device gone
    // The host's System Exclusive under way: how far it is, and how long after the host's last
    // message it started.
    int hostMessageBytes = -1; // -1: none under way
    int64_t hostMessageGap = 0;
    int64_t hostMessageEnd = INT64_MIN / 2; // when the last one has arrived
};

int64_t cable_now(const MidiCable& cable);
// Lets the cable's time run to at: sleeps, or moves the cable's own clock on.
void cable_wait_until(MidiCable& cable, int64_t at);

// True once the interface has gone (it has carried vanishAfter bytes); the cable is out with it.
bool cable_vanished(MidiCable& cable);

// Bytes from the host put on the wire now.
void cable_send(MidiCable& cable, const uint8_t* bytes, int size);
// Bytes for the host that have arrived by now, up to size; the sampler first hears everything that
// has reached it by now.
int cable_receive(MidiCable& cable, uint8_t* buffer, int size);
// When the next byte will reach either end; -1 when nothing is on the way.
int64_t cable_next_arrival(const MidiCable& cable);
// Waits until the host's bytes have all arrived, then extraMicroseconds more.
void cable_drain(MidiCable& cable, int extraMicroseconds);

} // namespace sonavel
