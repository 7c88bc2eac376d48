// An emulated MPU-401 card in intelligent mode on the port bus, joined to a MIDI connection: the
// data port at its base, the status and command port at base + 1.
#pragma once

#include <cstdint>

namespace sonavel {

struct MidiConnection;

constexpr uint16_t Mpu401DefaultBase = 0x330;

// Puts the card at base, running on connection (not null; the card owns it from now on). A card
// already on the bus is taken away first. When the connection's device has gone, a reset command
// calls reopen (when given) for a new connection; while it gives null the card stays silent.
void mpu401_card_attach(MidiConnection* connection, uint16_t base,
                        MidiConnection* (*reopen)() = nullptr);
// Takes the card off the bus and closes its connection.
void mpu401_card_detach();

// After every System Exclusive it passes to MIDI out the card waits, before it takes the host's
// next byte, until the message has left the interface and this many microseconds more (0, the
// start value: no gap). The setting outlives attach and detach.
void mpu401_card_set_message_gap(int microseconds);

} // namespace sonavel
