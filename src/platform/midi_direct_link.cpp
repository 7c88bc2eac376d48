#include "platform/midi_direct_link.h"

#include <chrono>
#include <thread>

#include "core/fz_messages.h"
#include "core/midi_wire.h"
#include "platform/midi_connection.h"

namespace sonavel {

namespace {

constexpr int WaitMicroseconds = 200'000; // two of the driver's waits of 4095 status reads
constexpr uint8_t SystemMark = 0xFF;
constexpr uint8_t TimingByte = 0x00;

} // namespace

void MidiDirectLink::send_sysex(const uint8_t* message) {
    int length = 0;
    while (message[length++] != 0xF7) {
    }
    for (int sent = 0; sent < length && !connection->gone;) {
        const int taken = midi_write(connection, message + sent, length - sent);
        sent += taken;
        if (taken == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(MidiByteMicroseconds));
    }
    if (gapMicroseconds > 0) midi_drain(connection, gapMicroseconds);
}

// The next event of the stream, waiting for bytes as long as the driver would.
bool MidiDirectLink::next_event(MidiEvent* event) {
    while (events.empty()) {
        uint8_t bytes[256];
        const int count = midi_read(connection, bytes, sizeof bytes, WaitMicroseconds);
        if (count <= 0) return false;
        for (int i = 0; i < count; ++i) {
            MidiEvent parsed[2];
            const int n = midi_parse_byte(parser, bytes[i], parsed);
            events.insert(events.end(), parsed, parsed + n);
        }
    }
    *event = events.front();
    events.pop_front();
    return true;
}

int MidiDirectLink::read_message(uint8_t* buffer) {
    MidiEvent event;
    if (!next_event(&event)) return 0;
    int length = 0;
    if (event.kind != MidiSysexByte) {
        buffer[length++] = event.kind == MidiChannelMessage ? TimingByte : SystemMark;
        for (int i = 0; i < event.length; ++i) buffer[length++] = event.bytes[i];
        return length;
    }
    buffer[length++] = SystemMark;
    buffer[length++] = event.bytes[0];
    // A message cut off by a pause or by the end of the buffer must never pass for an FZ reply.
    while (buffer[length - 1] != 0xF7) {
        if (length == MidiInBufferSize || !next_event(&event)) {
            if (length > MidiInCommandIndex) buffer[MidiInCommandIndex] = 0;
            return length;
        }
        if (event.kind == MidiSysexByte) buffer[length++] = event.bytes[0];
    }
    return length;
}

} // namespace sonavel
