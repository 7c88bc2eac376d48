// `sonavel -Mdevice --midi-test`: tests a loop-back cable (the interface's MIDI out joined to its
// MIDI in) with bursts of System Exclusive of every length, with a growing gap after each message
// until the bytes come back clean, and reports what it found on standard output.
#pragma once

#include "shell/transfer_arguments.h"

namespace sonavel {

// 0 when some gap made the cable clean, 1 when none did or the connection cannot be opened.
int run_midi_test(const TransferArguments& arguments);

} // namespace sonavel
