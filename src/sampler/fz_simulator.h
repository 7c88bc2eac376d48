// The sampler's side of the FZ block protocol, simulated as a pure byte machine: MIDI bytes from
// the host go in through fz_sim_input, the answers collect in output. It keeps no time of its own;
// the cable between it and the interface (midi_cable.h) decides when bytes travel.
//
// Download: a REQUEST (byte 9 = 0) is answered with OPEN (kind, counts, and the word that announces
// its sample blocks); then every OK from the host brings the next DATA message, 16 to a block: its
// parameter blocks and its sample blocks as the sampler sends them (fz_sampler_conduct.h), or, when
// that is more, 1 + max(banks, 1) + (voices + 3) / 4 blocks, zero past its data, so that the
// download of the parameters alone always completes. An OK after the last DATA brings nothing more;
// CLOSE ends the transfer.
//
// ERR-then-OK: the host answers a bad copy with ERR and its next poll sends OK. ERR only marks the
// last DATA sent for sending again; the OK that follows brings that same message again. So the OK
// after an ERR is never taken as acknowledging the bad copy, and a bad copy is always sent again,
// never skipped.
//
// Fault messages (channel messages, another device's System Exclusive) go in front of every answer
// but DATA: in front of a download's OPEN and of every OK and ERR of an upload, where the host
// polls without sending anything in between. During a download's blocks every poll of the host
// begins with an OK, whose send drops what waits unread at the interface; stray messages there
// would make the host's OKs run ahead of what it has read, and a good copy of one DATA message
// could be stored in the place of another, with no checksum to show it.
//
// Upload: a REQUEST (byte 9 = 1) is noted and not answered; the host's OPEN is answered with OK (or
// ERR on demand); every DATA message is checked and answered with OK (kept) or ERR (dropped); CLOSE
// makes what was received the simulator's data, so a later download sends it back, once it holds
// every block the OPEN announced: the parameter blocks for its counts and the sample blocks of its
// word. A CLOSE before them leaves the data as it was (inferred of the sampler, which would
// otherwise hold a memory cut short).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonavel {

// Faults on demand, counted afresh for every transfer (every REQUEST). Message numbers count DATA
// messages over the whole transfer from 0.
struct FzSimFaults {
    // A bad DATA copy has one data nibble spoilt, so that its checksum fails.
    int badChecksums = 0; // this many DATA copies in a row, from message faultFrom on, go out bad
    int randomBadPercent = 0; // besides: each DATA copy goes out bad with this chance
    uint32_t seed = 1;        // of that chance
    bool errToOpen = false;   // the upload's OPEN is answered with ERR
    int errToData = 0;        // this many upload DATA messages in a row, from faultFrom on, get ERR
    long faultFrom = 0;
    long silentAfter = -1; // after this many answers (OPEN, DATA, OK, ERR) nothing more; -1 never
    bool channelNoise = false; // stray data bytes, a note on and a note off with every answer
    bool foreignSysex = false; // another maker's System Exclusive with every answer
};

enum FzSimState : uint8_t { SimIdle, SimSending, SimAwaitingOpen, SimReceiving };

struct FzSimulator {
    uint8_t channel = 0; // 0-15; messages on other channels are not for this sampler

    // The data it holds and announces.
    uint8_t kind = 0, bankCount = 0, voiceCount = 0;
    uint16_t openWord = 0; // its sample blocks, announced in its OPEN
    // Its parameter blocks, then its sample blocks; at least fz_transfer_blocks() blocks, zero
    // where the data ended.
    std::vector<uint8_t> memory;

    FzSimFaults faults;

    // What the host sent in its last upload.
    uint8_t uploadKind = 0, uploadBanks = 0, uploadVoices = 0;
    uint16_t uploadWord = 0;
    std::vector<uint8_t> received; // the checked DATA messages' bytes, in order
    int uploadsClosed = 0;         // whole uploads, which became its data
    int uploadsCut = 0;            // uploads closed before their last block

    // A record of the exchange: fz-sim watches the commands for the end of a transfer, tests read
    // all of it.
    std::vector<uint8_t> commands; // command byte of every FZ message from the host, in order
    long dataSent = 0;             // DATA copies sent, bad ones included
    long badSent = 0;

    std::vector<uint8_t> output; // bytes for the host, oldest first; the cable takes them

    // Internal state of the exchange.
    FzSimState state = SimIdle;
    std::vector<uint8_t> incoming; // the System Exclusive being collected
    bool collecting = false;
    long nextMessage = 0; // download: next DATA to send
    long lastSent = -1;   // download: last DATA sent, -1 before the first
    bool resendPending = false;
    long answers = 0;
    int badLeft = 0, errLeft = 0;
    uint32_t random = 1;
};

// Makes the simulator hold these bytes as data of this kind and counts with this many sample
// blocks after the parameter blocks, zero up to the length it sends, and announce them.
void fz_sim_set_data(FzSimulator& sim, uint8_t kind, uint8_t bankCount, uint8_t voiceCount,
                     const uint8_t* bytes, size_t size, int sampleBlocks = 0);

// One MIDI byte from the host.
void fz_sim_input(FzSimulator& sim, uint8_t byte);

} // namespace sonavel
