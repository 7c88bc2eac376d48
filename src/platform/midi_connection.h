// MIDI connections: plain byte streams between the emulated MPU-401 card and a MIDI device. Every
// kind (ALSA raw MIDI, character device or FIFO, serial port, TCP, and kinds registered by other
// code such as an in-process link) carries the MIDI bytes in order with no framing of its own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/midi_failure.h"

namespace sonavel {

struct MidiConnection;

// What one kind of connection does. A kind fills these in and keeps its own state behind
// MidiConnection::state.
struct MidiConnectionOps {
    // Reads up to size bytes. When none is waiting, waits at most timeoutMicroseconds for the first
    // (0: does not wait). Returns the count read, 0 when nothing came, -1 when the device is gone.
    int (*read)(MidiConnection* connection, uint8_t* buffer, int size, int timeoutMicroseconds);
    // Writes up to size bytes without blocking. Returns the count taken (0 when the device cannot
    // take a byte now), -1 when the device is gone.
    int (*write)(MidiConnection* connection, const uint8_t* bytes, int size);
    // Releases the device, the state and the MidiConnection itself.
    void (*close)(MidiConnection* connection);
    // Returns once every byte written has left the interface, then waits extraMicroseconds more.
    // Null for a kind that cannot tell: midi_drain then counts the bytes written at the wire's
    // speed.
    void (*drain)(MidiConnection* connection, int extraMicroseconds) = nullptr;
};

struct MidiConnection {
    const MidiConnectionOps* ops;
    void* state;       // owned by the kind
    bool gone = false; // set by midi_read/midi_write after a read or write error; stays set
    // When the bytes written so far will have left at the wire's speed, in microseconds of the
    // steady clock: what midi_drain waits for where the kind cannot tell.
    int64_t sentByCount = 0;
};

// Opens the connection a description names; null with *error set when it cannot be opened:
//   hw:C,D[,S]         ALSA raw MIDI device by name
//   /dev/snd/midiCxDy  any character device or FIFO by path; IN,OUT names two paths (a FIFO pair)
//   /dev/ttyUSB0       a serial port (any terminal device), run raw at 31,250 baud
//   tcp:HOST:PORT      a TCP stream
//   KIND:ARGUMENT      a kind registered with midi_register_connection_kind
MidiConnection* midi_open_connection(const char* connectionName, std::string* error);

// The first hardware raw MIDI device with input and output; null when there is none (error stays
// empty then) or when it cannot be opened.
MidiConnection* midi_open_default_connection(std::string* error);

// Why the last midi_open_connection or midi_open_default_connection gave null, with the error text
// it set; kind None after one that opened. A registered kind that fails is an Other failure.
const MidiFailure& midi_open_failure();

// The calls through the kind's operations; they mark the connection gone on an error, and do
// nothing (read 0 bytes, take every byte) once it is gone.
int midi_read(MidiConnection* connection, uint8_t* buffer, int size, int timeoutMicroseconds);
int midi_write(MidiConnection* connection, const uint8_t* bytes, int size);
void midi_close_connection(MidiConnection* connection);
// Waits until what was written has left the interface, then extraMicroseconds more: the gap that
// cheap interfaces need between System Exclusive messages. Returns at once once the device is gone.
void midi_drain(MidiConnection* connection, int extraMicroseconds);

// Connection kinds named by a prefix: "sim" makes "sim:FILE" call open("FILE", error). A later
// registration of the same prefix replaces the earlier one.
using MidiConnectionOpener = MidiConnection* (*)(const char* argument, std::string* error);
void midi_register_connection_kind(const char* prefix, MidiConnectionOpener open);

// The raw MIDI devices the system has, one line each: ALSA name, then its description.
std::string midi_device_listing();

} // namespace sonavel
