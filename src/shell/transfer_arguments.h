// What the transfers without the screen take from the command line (`-D[w][n] --output FILE.FZF`,
// `-U[w] FILE`, `-Mconnection --midi-test`), once the reader has chosen the command, and the
// milliseconds of --midi-gap, which the screen takes too.
#pragma once

#include <string>

#include "cmdline/command_line.h"

namespace sonavel {

struct TransferArguments {
    Command command = Command::Download; // Download, Upload or MidiTest
    bool samples = false;                // w: with the sample blocks
    int channel = 0;                     // the sampler's, 0-based
    std::string output;                  // the dump a download writes
    std::string dump;                    // the dump an upload sends
    std::string connection;              // -M; empty: SONAVEL_MIDI, else the first raw MIDI device
    int gapMilliseconds = 0;
    std::string refusal; // a value that is none; empty when the command can run
};

TransferArguments transfer_arguments(const CommandLine& line);

// The milliseconds of a --midi-gap value, 0 to 1000; -1 when it is none.
int midi_gap_milliseconds(const char* text);

} // namespace sonavel
