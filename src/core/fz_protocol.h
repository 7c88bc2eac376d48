// The block exchange with the sampler and the two transfers built on it, over a link, telling an
// observer how they go. Each owns its message templates and the buffer of the last reply.
#pragma once

#include <cstdint>

#include "core/dump_header.h"
#include "core/fz_link.h"
#include "core/fz_messages.h"
#include "core/fz_observer.h"
#include "core/fz_sample_dump.h"
#include "core/parameter_image.h"

namespace sonavel {

class FzProtocol {
  public:
    // channel: the sampler's, 0-15.
    FzProtocol(FzLink& link, FzObserver& observer, int channel);

    // Sends a template through the link, up to and including its F7.
    void send(const FzMessage& message);
    // Reads at most one message and gives the byte in its command place, whoever sent it (maker,
    // device and channel are not compared); 0 when nothing came, or the message was too short to
    // have one or was cut off.
    uint8_t poll_reply();

    // One block of FzBlockBytes bytes as 16 acknowledged DATA messages (upload).
    FzError send_block(const uint8_t* block);
    // One block of FzBlockBytes bytes from 16 checked DATA messages (download). A failed block
    // keeps the messages received so far.
    FzError receive_block(uint8_t* block);

    // The sampler's parameter data into image, which the caller has cleared, and a header that
    // describes them into header and into the image's header place. With a dump given, when the
    // sampler's OPEN announces sample blocks and the observer takes them: every block of the
    // sampler into the dump (going on from the blocks of the same data it holds when the observer
    // wants that), its parameter blocks and header then into image and header too, also when the
    // download fails.
    FzError download(ParameterImage& image, DumpFileHeader& header, FzSampleDump* dump = nullptr);
    // The image back to the sampler: the header's length less one block, but never more than the
    // imageBlocks parameter blocks the image holds nor more than it can hold.
    FzError upload(const ParameterImage& image, const DumpFileHeader& header, int imageBlocks);
    // A whole dump to the sampler with its sample blocks: the OPEN announces them, the parameter
    // blocks and then the sample blocks go out, and CLOSE.
    FzError upload(const FzSampleDump& dump);

  private:
    FzError fail(FzError error, int blocks = 0);
    FzError send_data_message(const uint8_t* data);
    FzError receive_data_message(uint8_t* data);
    bool poll_for_data();
    bool take_data_reply(uint8_t* data) const;
    bool wait_for_open();
    int open_word() const;
    FzError refuse_open(int blocks);
    FzError send_blocks(const ParameterImage& image, int length);
    void send_open(const DumpFileHeader& header, uint16_t word);
    FzError answer_to_open();
    FzError cancel(int closes);
    FzError receive_sample_dump(ParameterImage& image, DumpFileHeader& header, FzSampleDump& dump,
                                uint8_t kind, uint8_t banks, uint8_t voices, int sampleBlocks);
    FzError receive_sample_blocks(FzSampleDump& dump);
    FzError receive_whole_block(uint8_t* block);

    FzMessageSet messages;
    FzLink& link;
    FzObserver& observer;
    uint8_t reply[MidiInBufferSize] = {}; // the last message the link handed over
    int replyLength = 0;
};

} // namespace sonavel
