// The message exchange of one block: 16 DATA messages, each answered by OK or ERR.
#include "mpu/mpu.h"
#include "transfer/fz_transfer.h"
#include "transfer/transfer_failure.h"

namespace {

constexpr int SendAttempts = 10; // a DATA message goes out at most this often
constexpr int PollsPerMessage = 10;
constexpr int ReceiveAttempts = 5; // copies of one DATA message taken before giving up

// Length of the last message the reader returned: a whole DATA message is the interface's mark and
// the 136 bytes of the message.
int lastReplyLength = 0;
constexpr int WholeDataReplyLength = FzMaxMessageLength + 1;

void pack_data_message(const uint8_t* data) {
    fz_pack_nibbles(data, fzData.bytes + FzFieldIndex);
    fzData.bytes[FzChecksumIndex] = fz_checksum(fzData.bytes + FzFieldIndex);
}

// The nibbles of the DATA message in midiInBuffer go into data whatever their checksum, so that a
// failed block keeps what came. A copy cut short by the interface is never good: the bytes after
// its end are left over from an earlier message.
bool take_data_reply(uint8_t* data) {
    fz_unpack_nibbles(midiInBuffer + MidiInNibbleIndex, data);
    return lastReplyLength == WholeDataReplyLength &&
           midiInBuffer[WholeDataReplyLength - 1] == 0xF7 &&
           fz_checksum(midiInBuffer + MidiInNibbleIndex) == midiInBuffer[MidiInChecksumIndex];
}

int send_data_message(const uint8_t* data) {
    pack_data_message(data);
    fz_send_message(fzData);
    int sendsLeft = SendAttempts;
    for (int pollsLeft = PollsPerMessage;;) {
        const uint8_t reply = fz_poll_reply();
        if (reply == FzOk) return 1;
        if (reply == FzErr) {
            if (--sendsLeft == 0)
                return fz_report_failure(
                    " Resend count exceeded. \n Transfer aborted. \n Press any PC key. ");
            fz_send_message(fzData);
        }
        if (--pollsLeft == 0)
            return fz_report_failure(
                " No OK or ERR MIDI received. \n Transfer aborted. \n Press any PC key. ");
    }
}

// Every poll sends OK first: it acknowledges the message before (or the sampler's OPEN), and after
// an ERR it asks for the copy again.
bool poll_for_data() {
    for (int poll = 0; poll < PollsPerMessage; ++poll) {
        fz_send_message(fzOk);
        if (fz_poll_reply() == FzData) return true;
    }
    return false;
}

int receive_data_message(uint8_t* data) {
    for (int errorsLeft = ReceiveAttempts;;) {
        if (!poll_for_data())
            return fz_report_failure(
                " No DATA MIDI received. \n Transfer aborted. \n Press any PC key. ");
        if (take_data_reply(data)) return 1;
        if (--errorsLeft == 0) {
            fz_report_failure(" Error count exceeded. \n Store aborted. \n Press any PC key. ");
            fz_send_message(fzClose);
            fz_send_message(fzClose);
            return 0;
        }
        fz_send_message(fzErr);
    }
}

} // namespace

void fz_send_message(const FzMessage& message) {
    mpu_send_sysex(message.bytes);
}

uint8_t fz_poll_reply() {
    midiInBuffer[MidiInCommandIndex] = 0;
    lastReplyLength = mpu_read_message(midiInBuffer);
    return midiInBuffer[MidiInCommandIndex];
}

int fz_send_block(const uint8_t* block) {
    for (int i = 0; i < FzMessagesPerBlock; ++i)
        if (!send_data_message(block + i * FzDataBytes)) return 0;
    return 1;
}

int fz_receive_block(uint8_t* block) {
    for (int i = 0; i < FzMessagesPerBlock; ++i)
        if (!receive_data_message(block + i * FzDataBytes)) return 0;
    return 1;
}
