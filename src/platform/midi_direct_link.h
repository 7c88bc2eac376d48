// The FZ protocol's link straight over a MIDI connection, for the transfers without the screen and
// without the emulated interface: what comes in is framed as the interface hands it over (a System
// Exclusive behind the mark 0xFF, a channel message behind its timing byte), and after every System
// Exclusive sent the link waits the gap that cheap interfaces need.
#pragma once

#include <cstdint>
#include <deque>

#include "core/fz_link.h"
#include "platform/midi_parser.h"

namespace sonavel {

struct MidiConnection;

class MidiDirectLink final : public FzLink {
  public:
    // The connection stays the caller's.
    MidiDirectLink(MidiConnection* connection, int gapMicroseconds)
        : connection(connection), gapMicroseconds(gapMicroseconds) {}

    void send_sysex(const uint8_t* message) override;
    // Waits for a message as long as the interface's driver does (about a fifth of a second), and
    // as long again for each byte inside a System Exclusive before it is cut off.
    int read_message(uint8_t* buffer) override;

  private:
    bool next_event(MidiEvent* event);

    MidiConnection* connection;
    int gapMicroseconds;
    MidiParser parser;
    std::deque<MidiEvent> events; // parsed, not yet handed over
};

} // namespace sonavel
