// Setting the simulated sampler up from text: a dump file for its memory, and options for its
// faults and cable. The same text serves -Msim:SETUP and the standalone fz-sim.
//
//   SETUP = [FILE][,OPTION]...     FILE: a dump file of any kind; none: an empty sampler
//   fast            no wire delay (the default is the real wire speed, 3,125 bytes a second)
//   channel=N       the sampler's MIDI channel, 1-16 (default 1)
//   kind=N banks=N voices=N       announce other values in the OPEN than the file's header
//   badsum=N        N DATA copies in a row go out with a bad checksum, from message from=M on
//   random=P        besides, each DATA copy goes out bad with chance P %, seed=S
//   erropen         ERR in answer to the upload's OPEN
//   errdata=N       ERR to N upload DATA messages in a row, from message from=M on
//   silent=N        no answer after the first N (OPEN, DATA, OK, ERR)
//   noise           stray bytes, a note on and a note off with every answer
//   foreign         another maker's System Exclusive with every answer
//   unplug=N        the cable comes out after N bytes (both ways together)
//   vanish=N        the interface itself goes away after N bytes (a USB interface pulled out):
//                   its connection reports the device gone, fz-sim ends the stream; with
//                   vanish=0 -Msim opens no interface at all
//   samples         announce every sample block the file holds (by default those that its
//                   header's word at offset 12 counts)
//   garble=MS       a cable of cheap interfaces: a long System Exclusive from the host that
//                   starts less than MS milliseconds after the last one has a byte garbled
//   drop=MS         the same, the byte lost
//   loop            a loop-back cable: what the host sends comes back to it (--midi-test)
#pragma once

#include <string>

#include "sampler/midi_cable.h"

namespace sonavel {

// Loads the parameter blocks of a dump file into the sampler's memory, and the sample blocks its
// header's word at offset 12 counts (allSamples: every sample block the file holds), announcing
// those. True, or false with *error set.
bool fz_sim_load_dump(FzSimulator& sim, const char* path, bool allSamples, std::string* error);

// Applies SETUP (file and options) to the cable and its sampler. True, or false with *error set.
bool fz_sim_configure(MidiCable& cable, const char* setup, std::string* error);

} // namespace sonavel
