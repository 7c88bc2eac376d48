#include "sampler/fz_simulator.h"

#include <algorithm>

#include "core/fz_messages.h"
#include "core/fz_sampler_conduct.h"

namespace sonavel {

namespace {

constexpr uint8_t CasioId = 0x44;
constexpr size_t LongestMessage = 256; // anything longer is no FZ message
constexpr int UploadLimitBlocks = 32;  // taken from an upload that announces fewer

// What channelNoise puts in front of an answer: two data bytes with no status in force (a System
// Exclusive ends running status, so a receiver drops them), then a note on and a note off.
constexpr uint8_t NoiseBytes[] = {0x55, 0x2A, 0x90, 0x3C, 0x40, 0x80, 0x3C, 0x00};
// A Roland GS reset: a System Exclusive of another maker, with no FZ command in the command place.
constexpr uint8_t ForeignSysex[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                    0x00, 0x7F, 0x00, 0x41, 0xF7};

uint32_t next_random(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

void put_fault_messages(FzSimulator& sim) {
    if (sim.faults.channelNoise)
        for (uint8_t b : NoiseBytes) sim.output.push_back(b < 0x80 ? b : b | sim.channel);
    if (sim.faults.foreignSysex)
        sim.output.insert(sim.output.end(), std::begin(ForeignSysex), std::end(ForeignSysex));
}

// Puts the message, after the fault messages, into the output; false when the simulator has fallen
// silent. The fault messages go in front of the answers the host polls for without sending
// anything in between (the OPEN of a download, every answer of an upload), never next to a DATA
// message: in a download every poll sends OK first, and the interface drops what waits unread
// while the host waits for the acknowledge of that send. A fault message there would cost the host
// a poll whose OK brings the next DATA early, or drop a DATA message that had come; either way a
// good copy of one message could be taken for another.
bool answer(FzSimulator& sim, const uint8_t* bytes, size_t size) {
    if (sim.faults.silentAfter >= 0 && sim.answers >= sim.faults.silentAfter) return false;
    ++sim.answers;
    if (bytes[FzCommandIndex] != FzData) put_fault_messages(sim);
    sim.output.insert(sim.output.end(), bytes, bytes + size);
    return true;
}

void answer_short(FzSimulator& sim, uint8_t command) {
    const uint8_t message[] = {0xF0,    CasioId, 0x02, 0x00, uint8_t(0x70 | sim.channel),
                               command, 0xF7};
    answer(sim, message, sizeof message);
}

void answer_open(FzSimulator& sim) {
    const uint16_t word = sim.openWord;
    const uint8_t message[] = {0xF0,
                               CasioId,
                               0x02,
                               0x00,
                               uint8_t(0x70 | sim.channel),
                               FzOpen,
                               sim.kind,
                               sim.bankCount,
                               sim.voiceCount,
                               uint8_t(word & 0x0F),
                               uint8_t(word >> 4 & 0x0F),
                               uint8_t(word >> 8 & 0x0F),
                               uint8_t(word >> 12 & 0x0F),
                               0x00,
                               0x00,
                               0xF7};
    answer(sim, message, sizeof message);
}

bool copy_goes_out_bad(FzSimulator& sim, long index) {
    if (index >= sim.faults.faultFrom && sim.badLeft > 0) {
        --sim.badLeft;
        return true;
    }
    return sim.faults.randomBadPercent > 0 &&
           int(next_random(sim.random) % 100) < sim.faults.randomBadPercent;
}

void send_data(FzSimulator& sim, long index) {
    uint8_t message[FzMaxMessageLength] = {0xF0,  CasioId, 0x02, 0x00, uint8_t(0x70 | sim.channel),
                                           FzData};
    fz_pack_nibbles(&sim.memory[size_t(index) * FzDataBytes], message + FzFieldIndex);
    message[FzChecksumIndex] = fz_checksum(message + FzFieldIndex);
    // A bad copy is one spoilt on the way: a nibble of its data is off, the checksum is the one
    // of the true data. A host that kept it would hold wrong data.
    const bool bad = copy_goes_out_bad(sim, index);
    if (bad) message[FzFieldIndex] ^= 0x01;
    message[FzMaxMessageLength - 1] = 0xF7;
    if (!answer(sim, message, sizeof message)) return;
    ++sim.dataSent;
    if (bad) ++sim.badSent;
}

long download_messages(const FzSimulator& sim) {
    return long(sim.memory.size() / FzDataBytes);
}

// Bytes the upload's OPEN announced: its parameter blocks and the sample blocks of its word.
size_t announced_upload_bytes(const FzSimulator& sim) {
    const int parameterBlocks = sim.uploadBanks + (sim.uploadVoices + 3) / 4;
    return size_t(parameterBlocks + sim.uploadWord) * FzBlockBytes;
}

void on_ok(FzSimulator& sim) {
    if (sim.state != SimSending) return;
    if (sim.resendPending) {
        sim.resendPending = false;
        send_data(sim, sim.lastSent);
    } else if (sim.nextMessage < download_messages(sim)) {
        sim.lastSent = sim.nextMessage++;
        send_data(sim, sim.lastSent);
    }
}

void on_request(FzSimulator& sim, const std::vector<uint8_t>& m) {
    if (m.size() < 11) return;
    sim.badLeft = sim.faults.badChecksums;
    sim.errLeft = sim.faults.errToData;
    sim.random = sim.faults.seed ? sim.faults.seed : 1;
    if (m[9] == 0) {
        sim.state = SimSending;
        sim.nextMessage = 0;
        sim.lastSent = -1;
        sim.resendPending = false;
        answer_open(sim);
    } else {
        sim.state = SimAwaitingOpen;
        sim.uploadKind = m[8];
    }
}

void on_open(FzSimulator& sim, const std::vector<uint8_t>& m) {
    if (sim.state != SimAwaitingOpen || m.size() < 16) return;
    sim.uploadKind = m[6];
    sim.uploadBanks = m[7];
    sim.uploadVoices = m[8];
    sim.uploadWord = uint16_t(m[9] | m[10] << 4 | m[11] << 8 | m[12] << 12);
    sim.received.clear();
    if (sim.faults.errToOpen) {
        sim.state = SimIdle;
        answer_short(sim, FzErr);
        return;
    }
    sim.state = SimReceiving;
    answer_short(sim, FzOk);
}

void on_data(FzSimulator& sim, const std::vector<uint8_t>& m) {
    if (sim.state != SimReceiving) return;
    const long index = long(sim.received.size()) / FzDataBytes;
    const bool whole = m.size() == size_t(FzMaxMessageLength);
    const size_t limit =
        std::max(announced_upload_bytes(sim), size_t(UploadLimitBlocks) * FzBlockBytes);
    bool good =
        whole && fz_checksum(&m[FzFieldIndex]) == m[FzChecksumIndex] && sim.received.size() < limit;
    if (index >= sim.faults.faultFrom && sim.errLeft > 0) {
        --sim.errLeft;
        good = false;
    }
    if (!good) {
        answer_short(sim, FzErr);
        return;
    }
    uint8_t data[FzDataBytes];
    fz_unpack_nibbles(&m[FzFieldIndex], data);
    sim.received.insert(sim.received.end(), data, data + FzDataBytes);
    answer_short(sim, FzOk);
}

void on_close(FzSimulator& sim) {
    if (sim.state == SimReceiving && sim.received.size() < announced_upload_bytes(sim)) {
        ++sim.uploadsCut;
    } else if (sim.state == SimReceiving) {
        ++sim.uploadsClosed;
        const std::vector<uint8_t> upload = sim.received;
        fz_sim_set_data(sim, sim.uploadKind, sim.uploadBanks, sim.uploadVoices, upload.data(),
                        upload.size(), sim.uploadWord);
    }
    sim.state = SimIdle;
}

void on_message(FzSimulator& sim, const std::vector<uint8_t>& m) {
    if (m.size() < 7 || m[1] != CasioId || m[2] != 0x02 || m[3] != 0x00 ||
        m[FzChannelIndex] != (0x70 | sim.channel))
        return;
    const uint8_t command = m[FzCommandIndex];
    sim.commands.push_back(command);
    switch (command) {
    case FzRequest:
        on_request(sim, m);
        break;
    case FzOpen:
        on_open(sim, m);
        break;
    case FzData:
        on_data(sim, m);
        break;
    case FzOk:
        on_ok(sim);
        break;
    case FzErr:
        if (sim.state == SimSending && sim.lastSent >= 0) sim.resendPending = true;
        break;
    case FzClose:
        on_close(sim);
        break;
    default:
        break;
    }
}

} // namespace

void fz_sim_set_data(FzSimulator& sim, uint8_t kind, uint8_t bankCount, uint8_t voiceCount,
                     const uint8_t* bytes, size_t size, int sampleBlocks) {
    sim.kind = kind;
    sim.bankCount = bankCount;
    sim.voiceCount = voiceCount;
    sim.openWord = uint16_t(sampleBlocks);
    const FzSamplerConduct conduct = fz_sampler_conduct(bankCount, voiceCount, sampleBlocks);
    const int blocks =
        std::max(conduct.parameterDownloadBlocks, conduct.parameterBlocks + conduct.sampleBlocks);
    sim.memory.assign(size_t(blocks) * FzBlockBytes, 0);
    std::copy_n(bytes, std::min(size, sim.memory.size()), sim.memory.begin());
}

void fz_sim_input(FzSimulator& sim, uint8_t byte) {
    if (byte >= 0xF8) return; // real time: may stand anywhere, even inside a System Exclusive
    if (byte == 0xF0) {
        sim.incoming.assign(1, byte);
        sim.collecting = true;
    } else if (!sim.collecting) {
        return;
    } else if (byte == 0xF7) {
        sim.incoming.push_back(byte);
        sim.collecting = false;
        on_message(sim, sim.incoming);
    } else if (byte >= 0x80 || sim.incoming.size() >= LongestMessage) {
        sim.collecting = false; // another status byte cuts the message off
    } else {
        sim.incoming.push_back(byte);
    }
}

} // namespace sonavel
