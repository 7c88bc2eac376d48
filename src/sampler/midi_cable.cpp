#include "sampler/midi_cable.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace sonavel {

namespace {

// Puts a byte on a wire that is free from free on; gives when it has arrived.
int64_t transmit(const MidiCable& cable, int64_t& free, int64_t from) {
    free = std::max(free, from) + cable.byteMicroseconds;
    return free;
}

bool carry_one(MidiCable& cable) {
    if (cable.unplugAfter >= 0 && cable.carried >= cable.unplugAfter) cable.unplugged = true;
    if (cable_vanished(cable) || cable.unplugged) return false;
    ++cable.carried;
    return true;
}

// The sampler hears the bytes that have reached it, in order; its answers leave when it heard the
// byte that brought them.
void deliver_to_sampler(MidiCable& cable, int64_t now) {
    while (!cable.toSampler.empty() && cable.toSampler.front().at <= now) {
        const TimedByte arrived = cable.toSampler.front();
        cable.toSampler.pop_front();
        fz_sim_input(cable.sampler, arrived.byte);
        for (uint8_t b : cable.sampler.output) {
            if (!carry_one(cable)) break;
            cable.toHost.push_back({b, transmit(cable, cable.toHostFree, arrived.at)});
        }
        cable.sampler.output.clear();
    }
}

// What a cramped cable does to the host's byte that starts on the wire at start: false when it is
// lost.
bool pass_cramped(MidiCable& cable, uint8_t& byte, int64_t start) {
    if (byte == 0xF0) {
        cable.hostMessageBytes = 0;
        cable.hostMessageGap = start - cable.hostMessageEnd;
    }
    if (cable.hostMessageBytes < 0) return true;
    const bool spoilt = cable.crampedGap >= 0 && cable.hostMessageBytes == CrampedByteIndex &&
                        byte < 0x80 && cable.hostMessageGap < cable.crampedGap;
    ++cable.hostMessageBytes;
    if (spoilt && cable.crampedDrops) return false;
    if (spoilt) byte ^= 0x01;
    return true;
}

} // namespace

bool cable_vanished(MidiCable& cable) {
    if (cable.vanishAfter >= 0 && cable.carried >= cable.vanishAfter)
        cable.unplugged = cable.vanished = true;
    return cable.vanished;
}

int64_t cable_now(const MidiCable& cable) {
    if (cable.ownClock) return cable.ownNow;
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void cable_wait_until(MidiCable& cable, int64_t at) {
    if (cable.ownClock) {
        cable.ownNow = std::max(cable.ownNow, at);
        return;
    }
    const int64_t now = cable_now(cable);
    if (at > now) std::this_thread::sleep_for(std::chrono::microseconds(at - now));
}

void cable_send(MidiCable& cable, const uint8_t* bytes, int size) {
    const int64_t now = cable_now(cable);
    for (int i = 0; i < size && carry_one(cable); ++i) {
        uint8_t byte = bytes[i];
        if (!pass_cramped(cable, byte, std::max(cable.toSamplerFree, now))) continue;
        const int64_t at = transmit(cable, cable.toSamplerFree, now);
        if (byte == 0xF7 && cable.hostMessageBytes >= 0) {
            cable.hostMessageEnd = at;
            cable.hostMessageBytes = -1;
        }
        (cable.loopBack ? cable.toHost : cable.toSampler).push_back({byte, at});
    }
    deliver_to_sampler(cable, now);
}

int cable_receive(MidiCable& cable, uint8_t* buffer, int size) {
    const int64_t now = cable_now(cable);
    deliver_to_sampler(cable, now);
    int count = 0;
    while (count < size && !cable.toHost.empty() && cable.toHost.front().at <= now) {
        buffer[count++] = cable.toHost.front().byte;
        cable.toHost.pop_front();
    }
    return count;
}

int64_t cable_next_arrival(const MidiCable& cable) {
    int64_t next = -1;
    for (const std::deque<TimedByte>* wire : {&cable.toSampler, &cable.toHost})
        if (!wire->empty() && (next < 0 || wire->front().at < next)) next = wire->front().at;
    return next;
}

void cable_drain(MidiCable& cable, int extraMicroseconds) {
    cable_wait_until(cable, std::max(cable.toSamplerFree, cable_now(cable)) + extraMicroseconds);
}

} // namespace sonavel
