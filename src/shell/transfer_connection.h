// The MIDI connection of a transfer without the screen: the one -M names, else SONAVEL_MIDI's,
// else the first raw MIDI device.
#pragma once

#include <string>

namespace sonavel {

struct MidiConnection;

// Null with *error set when it cannot be opened. A base after '@' (hexadecimal) belongs to the
// emulated card, which these transfers do without.
MidiConnection* open_transfer_connection(const std::string& named, std::string* error);

} // namespace sonavel
