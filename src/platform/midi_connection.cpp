#include "platform/midi_connection.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "core/midi_wire.h"
#include "platform/midi_connection_kinds.h"

namespace sonavel {

namespace {

int64_t steady_microseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

MidiConnection* open_alsa_hw(const char* card, std::string* error) {
    return midi_open_alsa(("hw:" + std::string(card)).c_str(), error);
}

struct ConnectionKind {
    std::string prefix;
    MidiConnectionOpener open;
};

std::vector<ConnectionKind>& kinds() {
    static std::vector<ConnectionKind> table = {{"hw", open_alsa_hw}, {"tcp", midi_open_tcp}};
    return table;
}

// With no device the listing says how to get one, or how to do without.
const char* const NoDevicesText =
    "No raw MIDI devices found.\n"
    "Plug in a USB MIDI interface: it shows in /proc/asound/cards, and only members\n"
    "of the audio group may open it. Or name another connection with -M or\n"
    "SONAVEL_MIDI: a device path, IN,OUT for a FIFO pair, a serial port such as\n"
    "/dev/ttyUSB0, tcp:HOST:PORT, or sim:DUMPFILE for the simulated sampler.\n";

MidiFailure lastFailure;

// Completes the record of an open that gave null: a kind that did not say why is Other.
void finish_failure(const std::string& error) {
    if (lastFailure.kind == MidiFailureKind::None) lastFailure.kind = MidiFailureKind::Other;
    lastFailure.text = error;
}

MidiConnection* open_named(const char* connectionName, std::string* error) {
    if (const char* colon = std::strchr(connectionName, ':')) {
        std::string prefix(connectionName, colon);
        for (const ConnectionKind& kind : kinds())
            if (kind.prefix == prefix) return kind.open(colon + 1, error);
        if (connectionName[0] != '/' && connectionName[0] != '.') {
            *error = "unknown MIDI connection kind \"" + prefix + "\"";
            midi_note_failure(MidiFailureKind::UnknownKind);
            return nullptr;
        }
    }
    return midi_open_path(connectionName, error);
}

} // namespace

void midi_note_failure(MidiFailureKind kind, int errorNumber) {
    lastFailure.kind = kind;
    lastFailure.errorNumber = errorNumber;
}

const MidiFailure& midi_open_failure() {
    return lastFailure;
}

void midi_register_connection_kind(const char* prefix, MidiConnectionOpener open) {
    for (ConnectionKind& kind : kinds())
        if (kind.prefix == prefix) {
            kind.open = open;
            return;
        }
    kinds().push_back({prefix, open});
}

MidiConnection* midi_open_connection(const char* connectionName, std::string* error) {
    lastFailure = {};
    MidiConnection* connection = open_named(connectionName, error);
    if (!connection) finish_failure(*error);
    return connection;
}

int midi_read(MidiConnection* connection, uint8_t* buffer, int size, int timeoutMicroseconds) {
    if (connection->gone) return 0;
    int n = connection->ops->read(connection, buffer, size, timeoutMicroseconds);
    if (n >= 0) return n;
    connection->gone = true;
    return 0;
}

int midi_write(MidiConnection* connection, const uint8_t* bytes, int size) {
    if (connection->gone) return size;
    int n = connection->ops->write(connection, bytes, size);
    if (n >= 0) {
        connection->sentByCount = std::max(connection->sentByCount, steady_microseconds()) +
                                  int64_t{n} * MidiByteMicroseconds;
        return n;
    }
    connection->gone = true;
    return size;
}

void midi_drain(MidiConnection* connection, int extraMicroseconds) {
    if (connection->gone) return;
    if (connection->ops->drain)
        connection->ops->drain(connection, extraMicroseconds);
    else
        midi_drain_by_count(connection, extraMicroseconds);
}

void midi_drain_by_count(MidiConnection* connection, int extraMicroseconds) {
    const int64_t until =
        std::max(connection->sentByCount, steady_microseconds()) + extraMicroseconds;
    std::this_thread::sleep_for(std::chrono::microseconds(until - steady_microseconds()));
}

void midi_close_connection(MidiConnection* connection) {
    connection->ops->close(connection);
}

MidiConnection* midi_open_default_connection(std::string* error) {
    lastFailure = {};
    std::vector<MidiDeviceInfo> devices = midi_alsa_devices();
    for (const MidiDeviceInfo& device : devices)
        if (device.input && device.output) {
            MidiConnection* connection = midi_open_alsa(device.name.c_str(), error);
            if (!connection) finish_failure(*error);
            return connection;
        }
    lastFailure.kind = MidiFailureKind::NoDevice; // no error text: there is just no interface
    return nullptr;
}

std::string midi_device_listing() {
    std::string text;
    for (const MidiDeviceInfo& device : midi_alsa_devices()) {
        const char* direction = device.input && device.output ? ""
                                : device.input                ? "  (input only)"
                                                              : "  (output only)";
        text += device.name + "  " + device.description + direction + "\n";
    }
    if (text.empty()) text = NoDevicesText;
    return text;
}

} // namespace sonavel
