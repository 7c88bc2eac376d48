#include "platform/mpu401_card.h"

#include <chrono>
#include <deque>
#include <thread>
#include <vector>

#include "core/midi_wire.h"
#include "platform/midi_connection.h"
#include "platform/midi_parser.h"
#include "platform/pc.h"
#include "platform/port_bus.h"

namespace sonavel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t StatusWriteNotReady = 0x40;
constexpr uint8_t StatusNoInput = 0x80;
constexpr uint8_t Acknowledge = 0xFE;
constexpr uint8_t SystemMark = 0xFF;
constexpr uint8_t StopModeTimingByte = 0x00; // nothing is playing, so no time has passed

// MIDI out bytes the card holds before it reports "not ready"; it never drops one.
constexpr size_t OutputHoldLimit = 64;

// A run of empty status reads costs what it does on a real card: 4095 of them about a tenth of a
// second.
constexpr auto EmptyStatusReadTime = std::chrono::nanoseconds(100'000'000 / 4095);

constexpr int ReceiveChunk = 256;

// Transfers run in the host's busy loops over the status port; every so many reads the screen gets
// a chance to show the progress windows.
constexpr unsigned ServiceInterval = 64;

struct Modes {
    bool exclusiveToHost;
    bool dataInStopMode;
    bool timingByteInStopMode;
    bool benderToHost;
    bool commonToHost;
    bool realTimeToHost;
    bool thru;
};

constexpr Modes ResetModes = {false, false, false, false, false, false, true};

struct ModeCommand {
    uint8_t command;
    bool Modes::*mode;
    bool value;
};

constexpr ModeCommand ModeCommands[] = {
    {0x34, &Modes::timingByteInStopMode, true},
    {0x38, &Modes::commonToHost, true},
    {0x39, &Modes::realTimeToHost, true},
    {0x86, &Modes::benderToHost, false},
    {0x87, &Modes::benderToHost, true},
    {0x88, &Modes::thru, false},
    {0x89, &Modes::thru, true},
    {0x8A, &Modes::dataInStopMode, false},
    {0x8B, &Modes::dataInStopMode, true},
    {0x96, &Modes::exclusiveToHost, false},
    {0x97, &Modes::exclusiveToHost, true},
};

constexpr uint8_t ResetCommand = 0xFF;
constexpr uint8_t SystemMessageCommand = 0xDF;

struct Card {
    MidiConnection* connection = nullptr; // null while no card is on the bus
    MidiConnection* (*reopen)() = nullptr;
    uint16_t base = 0;
    Modes modes = ResetModes;
    std::deque<uint8_t> toHost;
    std::vector<uint8_t> toMidi;
    MidiParser parser;
    uint8_t hostStatus = 0;   // running status of the stream to the host
    bool sysexToHost = false; // the System Exclusive coming in goes to the host
    // Real-time bytes that arrived inside it; the host's reader would take them for its data.
    std::vector<uint8_t> heldRealTime;
    bool systemOut = false;     // data port bytes form a system message (after 0xDF)
    uint8_t systemOutFirst = 0; // its status byte
    int systemOutCount = 0;
    uint8_t lastData = 0xFF;
    bool lastAccessEmptyStatus = false;
    Clock::time_point emptyDeadline{};
    unsigned statusReads = 0;
};

Card card;
int messageGap = 0; // microseconds after each System Exclusive sent

void to_host(uint8_t byte) {
    card.toHost.push_back(byte);
}

bool reaches_host(const MidiEvent& event) {
    uint8_t status = event.bytes[0];
    switch (event.kind) {
    case MidiChannelMessage: {
        if (!card.modes.dataInStopMode) return false;
        uint8_t kind = status & 0xF0;
        bool bender = kind == 0xA0 || kind == 0xB0 || kind == 0xD0 || kind == 0xE0;
        return !bender || card.modes.benderToHost;
    }
    case MidiSystemCommon: // the card knows song position, song select and tune request
        return card.modes.commonToHost && (status == 0xF2 || status == 0xF3 || status == 0xF6);
    case MidiRealTime: // start, continue, stop (the clock would need clock-to-host, never on)
        return card.modes.realTimeToHost && status >= 0xFA && status <= 0xFC;
    case MidiSysexByte:
        return false;
    }
    return false;
}

void frame_sysex_byte(uint8_t byte) {
    if (byte == 0xF0) {
        card.sysexToHost = card.modes.exclusiveToHost;
        if (card.sysexToHost) to_host(SystemMark);
    }
    if (card.sysexToHost) to_host(byte);
    if (byte != 0xF7) return;
    card.sysexToHost = false;
    for (uint8_t held : card.heldRealTime) {
        to_host(SystemMark);
        to_host(held);
    }
    card.heldRealTime.clear();
}

void frame_event(const MidiEvent& event) {
    if (event.kind == MidiSysexByte) {
        frame_sysex_byte(event.bytes[0]);
        return;
    }
    if (event.kind == MidiChannelMessage && card.modes.thru)
        card.toMidi.insert(card.toMidi.end(), event.bytes, event.bytes + event.length);
    if (!reaches_host(event)) return;
    if (event.kind == MidiRealTime && card.sysexToHost) {
        card.heldRealTime.push_back(event.bytes[0]);
        return;
    }
    int first = 0;
    if (event.kind == MidiChannelMessage) {
        if (card.modes.timingByteInStopMode) to_host(StopModeTimingByte);
        if (event.bytes[0] == card.hostStatus) first = 1;
        card.hostStatus = event.bytes[0];
    } else {
        to_host(SystemMark);
    }
    for (int i = first; i < event.length; ++i) to_host(event.bytes[i]);
}

void flush_output() {
    if (card.toMidi.empty()) return;
    int n = midi_write(card.connection, card.toMidi.data(), static_cast<int>(card.toMidi.size()));
    if (n > 0) card.toMidi.erase(card.toMidi.begin(), card.toMidi.begin() + n);
}

void receive(int timeoutMicroseconds) {
    uint8_t bytes[ReceiveChunk];
    int n = midi_read(card.connection, bytes, ReceiveChunk, timeoutMicroseconds);
    for (int i = 0; i < n; ++i) {
        MidiEvent events[2];
        int count = midi_parse_byte(card.parser, bytes[i], events);
        for (int e = 0; e < count; ++e) frame_event(events[e]);
    }
    if (n > 0) flush_output(); // what thru passed on
}

// The reads of a run wait until their share of the run's time has passed since it began, so that a
// sleep that overshoots is made up by the reads after it.
void wait_for_input() {
    Clock::time_point now = Clock::now();
    card.emptyDeadline += EmptyStatusReadTime;
    while (card.toHost.empty() && now < card.emptyDeadline) {
        if (card.connection->gone) {
            std::this_thread::sleep_until(card.emptyDeadline);
            return;
        }
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(card.emptyDeadline - now);
        receive(static_cast<int>(left.count()) + 1);
        now = Clock::now();
    }
}

uint8_t read_status() {
    if (++card.statusReads % ServiceInterval == 0) pc_service();
    flush_output();
    if (card.toHost.empty()) receive(0);
    // Only the second and later empty reads of a run wait: a host that reads the status before each
    // byte it writes must not be slowed down by the input side.
    if (card.toHost.empty()) {
        if (card.lastAccessEmptyStatus)
            wait_for_input();
        else
            card.emptyDeadline = Clock::now();
    }
    card.lastAccessEmptyStatus = card.toHost.empty();
    uint8_t status = card.toHost.empty() ? StatusNoInput : 0;
    if (card.toMidi.size() >= OutputHoldLimit) status |= StatusWriteNotReady;
    return status;
}

uint8_t read_data() {
    if (!card.toHost.empty()) {
        card.lastData = card.toHost.front();
        card.toHost.pop_front();
    }
    return card.lastData;
}

void reset() {
    card.modes = ResetModes;
    card.toHost.clear();
    card.hostStatus = 0;
    card.sysexToHost = false;
    card.heldRealTime.clear();
    card.systemOut = false;
}

void command(uint8_t byte) {
    if (byte == ResetCommand) reset();
    for (const ModeCommand& m : ModeCommands)
        if (m.command == byte) card.modes.*m.mode = m.value;
    to_host(Acknowledge);
    if (byte == SystemMessageCommand) {
        card.systemOut = true;
        card.systemOutCount = 0;
    }
}

// Cheap interfaces garble System Exclusive that follows too closely on the one before: the gap
// counts from the moment the message has left the interface, so everything the card holds goes to
// the connection first.
void keep_gap() {
    while (!card.toMidi.empty() && !card.connection->gone) {
        flush_output();
        if (!card.toMidi.empty())
            std::this_thread::sleep_for(std::chrono::microseconds(MidiByteMicroseconds));
    }
    midi_drain(card.connection, messageGap);
}

void write_data(uint8_t byte) {
    if (!card.systemOut) return; // the host announces everything it sends
    card.toMidi.push_back(byte);
    if (card.systemOutCount++ == 0) card.systemOutFirst = byte;
    const bool exclusive = card.systemOutFirst == 0xF0;
    bool done =
        exclusive ? byte == 0xF7 : card.systemOutCount > midi_data_length(card.systemOutFirst);
    if (done) card.systemOut = false;
    flush_output();
    if (done && exclusive && messageGap > 0) keep_gap();
}

bool reconnect() {
    MidiConnection* connection = card.reopen ? card.reopen() : nullptr;
    if (!connection) return false;
    midi_close_connection(card.connection);
    card.connection = connection;
    card.parser = MidiParser{};
    card.toMidi.clear();
    return true;
}

uint8_t port_read(void*, uint16_t address) {
    if (address != card.base) return read_status();
    card.lastAccessEmptyStatus = false;
    return read_data();
}

void port_write(void*, uint16_t address, uint8_t value) {
    card.lastAccessEmptyStatus = false;
    // A card whose MIDI device has gone takes every byte and answers nothing, like an interface
    // that was unplugged: the host's own time-outs end what it was doing. The reset that opens the
    // next transfer looks for the device again.
    if (card.connection->gone && !(address != card.base && value == ResetCommand && reconnect()))
        return;
    if (address == card.base)
        write_data(value);
    else
        command(value);
}

} // namespace

void mpu401_card_attach(MidiConnection* connection, uint16_t base, MidiConnection* (*reopen)()) {
    mpu401_card_detach();
    card = Card{};
    card.connection = connection;
    card.reopen = reopen;
    card.base = base;
    port_install(base, port_read, port_write, nullptr);
    port_install(static_cast<uint16_t>(base + 1), port_read, port_write, nullptr);
}

void mpu401_card_set_message_gap(int microseconds) {
    messageGap = microseconds;
}

void mpu401_card_detach() {
    if (!card.connection) return;
    port_remove(card.base);
    port_remove(static_cast<uint16_t>(card.base + 1));
    midi_close_connection(card.connection);
    card = Card{};
}

} // namespace sonavel
