// Which MIDI connection the emulated MPU-401 card runs on, as chosen by -Mconnection or
// SONAVEL_MIDI.
#pragma once

// Puts the card on the port bus with the connection that connectionName names (see
// midi_open_connection); the name may end in "@BASE" (hexadecimal) to put the card at another base
// than 0x330. A null or empty name takes the environment variable SONAVEL_MIDI, and without it the
// first hardware raw MIDI device. The connection is opened at the card's first port access, and
// again a second later when that failed; until it opens there is no card at the base (its ports
// read 0xFF), so mpu_open finds no interface. False when the name has a malformed base (nothing
// changes then).
bool midi_select_connection(const char* connectionName);
