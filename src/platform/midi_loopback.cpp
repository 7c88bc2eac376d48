#include "platform/midi_loopback.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/midi_wire.h"
#include "platform/midi_connection.h"

namespace sonavel {

namespace {

constexpr uint8_t NonCommercialId = 0x7D;
constexpr int QuietMicroseconds = 300'000; // after the last byte that came back
constexpr int ReadChunk = 512;

// The number a message carries in its bytes 2 and 3; -1 for a message too short to carry one.
int number_of(const std::vector<uint8_t>& message) {
    if (message.size() < 4 || message[1] != NonCommercialId) return -1;
    return message[2] | message[3] << 7;
}

// The received bytes cut into System Exclusive messages; the bytes between them are strays.
std::vector<std::vector<uint8_t>> messages_in(const std::vector<uint8_t>& bytes, long* strays) {
    std::vector<std::vector<uint8_t>> messages;
    bool inside = false;
    for (uint8_t byte : bytes) {
        if (byte == 0xF0) {
            messages.emplace_back();
            inside = true;
        }
        if (!inside) {
            ++*strays;
            continue;
        }
        messages.back().push_back(byte);
        if (byte == 0xF7) inside = false;
    }
    return messages;
}

void read_available(MidiConnection* connection, std::vector<uint8_t>* received, int timeout) {
    uint8_t chunk[ReadChunk];
    const int count = midi_read(connection, chunk, ReadChunk, timeout);
    received->insert(received->end(), chunk, chunk + std::max(count, 0));
}

} // namespace

std::vector<std::vector<uint8_t>> loopback_messages() {
    std::vector<std::vector<uint8_t>> messages;
    for (int length = LoopbackShortest; length <= LoopbackLongest; ++length) {
        const int number = int(messages.size());
        std::vector<uint8_t>& m = messages.emplace_back();
        m = {0xF0, NonCommercialId, uint8_t(number & 0x7F), uint8_t(number >> 7)};
        while (int(m.size()) < length - 1) m.push_back(uint8_t((number * 3 + m.size()) & 0x7F));
        m.push_back(0xF7);
    }
    return messages;
}

LoopbackResult compare_loopback(const std::vector<std::vector<uint8_t>>& sent,
                                const std::vector<uint8_t>& received) {
    LoopbackResult result;
    result.received = long(received.size());
    for (const std::vector<uint8_t>& m : sent) result.sent += long(m.size());
    std::vector<bool> arrived(sent.size(), false);
    int latest = -1;
    for (const std::vector<uint8_t>& m : messages_in(received, &result.garbled)) {
        const int number = number_of(m);
        if (number < 0 || number >= int(sent.size()) || arrived[size_t(number)]) {
            result.garbled += long(m.size());
            continue;
        }
        arrived[size_t(number)] = true;
        const std::vector<uint8_t>& original = sent[size_t(number)];
        const size_t common = std::min(m.size(), original.size());
        for (size_t i = 0; i < common; ++i) result.garbled += m[i] != original[i];
        if (m.size() < original.size()) result.lost += long(original.size() - m.size());
        if (m.size() > original.size()) result.garbled += long(m.size() - original.size());
        if (number < latest) result.reordered += long(m.size());
        latest = std::max(latest, number);
    }
    for (size_t i = 0; i < sent.size(); ++i)
        if (!arrived[i]) result.lost += long(sent[i].size());
    return result;
}

LoopbackResult run_loopback_burst(MidiConnection* connection, int gapMicroseconds) {
    const std::vector<std::vector<uint8_t>> messages = loopback_messages();
    std::vector<uint8_t> received;
    for (const std::vector<uint8_t>& m : messages) {
        for (size_t sent = 0; sent < m.size() && !connection->gone;) {
            const int taken = midi_write(connection, m.data() + sent, int(m.size() - sent));
            sent += size_t(taken);
            read_available(connection, &received, taken == 0 ? MidiByteMicroseconds : 0);
        }
        midi_drain(connection, gapMicroseconds);
        read_available(connection, &received, 0);
    }
    for (size_t before = size_t(-1); before != received.size() && !connection->gone;) {
        before = received.size();
        read_available(connection, &received, QuietMicroseconds);
    }
    return compare_loopback(messages, received);
}

} // namespace sonavel
