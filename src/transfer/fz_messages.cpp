#include "transfer/fz_messages.h"

#include <initializer_list>

FzMessage fzRequest = {11, {0xF0, 0x44, 0x02, 0x00, 0x70, FzRequest, 0x00, 0x01, 0x01, 0x00, 0xF7}};
FzMessage fzOpen = {16,
                    {0xF0, 0x44, 0x02, 0x00, 0x70, FzOpen, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x01, 0xF7}};

namespace {
// The nibbles and the checksum are written for every message sent.
constexpr FzMessage data_template() {
    FzMessage message = {FzMaxMessageLength, {0xF0, 0x44, 0x02, 0x00, 0x70, FzData}};
    message.bytes[FzMaxMessageLength - 1] = 0xF7;
    return message;
}
} // namespace

FzMessage fzData = data_template();
FzMessage fzOk = {7, {0xF0, 0x44, 0x02, 0x00, 0x70, FzOk, 0xF7}};
FzMessage fzErr = {7, {0xF0, 0x44, 0x02, 0x00, 0x70, FzErr, 0xF7}};
FzMessage fzClose = {7, {0xF0, 0x44, 0x02, 0x00, 0x70, FzClose, 0xF7}};

uint8_t midiInBuffer[MidiInBufferSize];

void fz_set_channel(uint8_t channelByte) {
    for (FzMessage* message : {&fzRequest, &fzOpen, &fzData, &fzOk, &fzErr, &fzClose})
        message->bytes[FzChannelIndex] = channelByte;
}

void fz_set_request(uint8_t kind, bool upload) {
    fzRequest.bytes[FzFieldIndex] = 0x7F;
    fzRequest.bytes[FzFieldIndex + 1] = 0x7F;
    fzRequest.bytes[FzFieldIndex + 2] = kind;
    fzRequest.bytes[FzFieldIndex + 3] = upload ? 1 : 0;
}

void fz_pack_nibbles(const uint8_t* data, uint8_t* nibbles) {
    for (int k = 0; k < FzDataBytes; ++k) {
        nibbles[2 * k] = data[k] & 0x0F;
        nibbles[2 * k + 1] = data[k] >> 4;
    }
}

void fz_unpack_nibbles(const uint8_t* nibbles, uint8_t* data) {
    for (int k = 0; k < FzDataBytes; ++k)
        data[k] = static_cast<uint8_t>(nibbles[2 * k] | nibbles[2 * k + 1] << 4);
}

uint8_t fz_checksum(const uint8_t* nibbles) {
    unsigned sum = 0;
    for (int k = 0; k < FzNibbleBytes; ++k) sum += nibbles[k];
    return static_cast<uint8_t>(-sum & 0x7F);
}
