// The sampler's System Exclusive block protocol: the six message templates, the byte that carries
// the channel, nibble packing, the checksum and the buffer of one incoming interface message.
#pragma once

#include <cstdint>

enum FzOpcode : uint8_t {
    FzOpen = 0x70,
    FzClose = 0x71,
    FzOk = 0x72,
    FzErr = 0x73,
    FzData = 0x74,
    FzRequest = 0x7F,
};

constexpr int FzBlockBytes = 1024;
constexpr int FzMessagesPerBlock = 16;
constexpr int FzDataBytes = 64;    // data bytes carried by one DATA message
constexpr int FzNibbleBytes = 128; // message bytes those data bytes take
constexpr int FzMaxMessageLength = 136;

// Byte positions inside a message, counted from its F0.
constexpr int FzChannelIndex = 4;
constexpr int FzCommandIndex = 5;
constexpr int FzFieldIndex = 6; // first variable field of REQUEST and OPEN, first nibble of DATA
constexpr int FzChecksumIndex = 134;

// A template patched in place before it is sent; bytes[length - 1] is its F7.
struct FzMessage {
    uint8_t length;
    uint8_t bytes[FzMaxMessageLength];
};

extern FzMessage fzRequest, fzOpen, fzData, fzOk, fzErr, fzClose;

// One incoming interface message: the interface's mark 0xFF at index 0 puts every byte of a
// received FZ message one place further on than in its template (the command byte at index 6).
constexpr int MidiInBufferSize = 1024;
constexpr int MidiInCommandIndex = FzCommandIndex + 1;
constexpr int MidiInNibbleIndex = FzFieldIndex + 1;
constexpr int MidiInChecksumIndex = FzChecksumIndex + 1;
extern uint8_t midiInBuffer[MidiInBufferSize];

// Writes the channel byte (0x70 + channel) into all six templates.
void fz_set_channel(uint8_t channelByte);
// Fills in REQUEST's fields: 0x7F twice, the kind asked for, then 0 for a download (the sampler
// sends) or 1 for an upload (the host sends).
void fz_set_request(uint8_t kind, bool upload);

// FzDataBytes data bytes become FzNibbleBytes message bytes, low nibble first.
void fz_pack_nibbles(const uint8_t* data, uint8_t* nibbles);
// The reverse, without masking: a nibble byte above 0x0F spills into the neighbouring bits.
void fz_unpack_nibbles(const uint8_t* nibbles, uint8_t* data);
// (-S) & 0x7F for the sum S of the FzNibbleBytes nibble bytes.
uint8_t fz_checksum(const uint8_t* nibbles);
