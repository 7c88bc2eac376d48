// The connection kinds built in, for midi_open_connection; each returns null with *error set on
// failure.
#pragma once

#include <poll.h>
#include <string>
#include <vector>

#include "platform/midi_failure.h"

namespace sonavel {

struct MidiConnection;

// Records why the open in progress fails, for midi_open_failure; the kinds call it where they set
// *error.
void midi_note_failure(MidiFailureKind kind, int errorNumber = 0);

// A connection over file descriptors (the same one twice for a two-way device); sockets are written
// so that a closed peer gives an error rather than a signal. The connection owns the descriptors.
MidiConnection* midi_fd_connection(int inFd, int outFd, bool socket);

MidiConnection* midi_open_path(const char* path, std::string* error); // "IN,OUT" names two paths
MidiConnection* midi_open_tcp(const char* hostAndPort, std::string* error);
MidiConnection* midi_open_alsa(const char* name, std::string* error); // "hw:1,0,0"

// Runs a terminal device raw, 8 data bits, no parity, at the MIDI rate of 31,250 baud; false with
// *error set when it cannot.
bool midi_serial_configure(int fd, std::string* error);

struct MidiDeviceInfo {
    std::string name; // hw:C,D,S
    std::string description;
    bool input, output;
};
std::vector<MidiDeviceInfo> midi_alsa_devices();

// midi_drain for a kind that cannot tell when its bytes have left: the bytes written counted at the
// wire's 320 microseconds a byte, then extraMicroseconds.
void midi_drain_by_count(MidiConnection* connection, int extraMicroseconds);

// Waits until one of the descriptors polls readable or the time is up: >0 readable, 0 time up, <0
// error.
int midi_wait_readable(pollfd* fds, int count, int timeoutMicroseconds);

} // namespace sonavel
