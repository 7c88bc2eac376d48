// What a transfer with the sampler tells the one who runs it: how it fails, how far it has come,
// and when it must pause (the protocol keeps no clock of its own).
#pragma once

#include <cstdint>

namespace sonavel {

// One value for every way a transfer can fail.
enum class FzError : uint8_t {
    None,
    NoOpen,              // download: no OPEN in answer to the REQUEST
    TooManyBlocks,       // download: the OPEN announces more blocks than the image holds
    NoData,              // download: no DATA in answer to the OKs
    ErrorCountExceeded,  // download: a fifth bad copy of one DATA message
    LengthOutOfRange,    // upload: the header's length leaves no block to send
    OpenRejected,        // upload: ERR in answer to the OPEN
    NoReply,             // upload: neither OK nor ERR in answer to the OPEN or to a DATA
    ResendCountExceeded, // upload: ERR to the tenth copy of one DATA message
    Cancelled,           // a transfer with the sample blocks: the observer asked to stop
};

class FzObserver {
  public:
    // Download: the sampler's OPEN came and announces this many blocks.
    virtual void open_received(int blocks) = 0;
    // The exchange of this many blocks begins (before the upload's REQUEST).
    virtual void transfer_started(int blocks) = 0;
    // The blocks still due: first the whole length, then after every block of a download the
    // count before it, and before every block of an upload the count after it.
    virtual void blocks_remaining(int blocks) = 0;
    // Told at the moment of the failure, before the exchange winds up (the CLOSEs that follow a
    // refused or spoilt download go out after it returns). blocks: the announced or the upload's
    // length for TooManyBlocks and LengthOutOfRange.
    virtual void failed(FzError error, int blocks) = 0;
    // The pause the upload makes between its REQUEST and its OPEN.
    virtual void wait_seconds(int seconds) = 0;

    // A download whose OPEN announces sample blocks: true to receive them too. Without them the
    // download is the parameter download exactly.
    virtual bool sample_blocks_offered(int /*blocks*/) { return false; }
    // The download of sample blocks finds blocks of the same data held: true to keep them and go
    // on, false to start afresh.
    virtual bool go_on_offered(int /*heldBlocks*/, int /*totalBlocks*/) { return false; }
    // Blocks done of the blocks sent or received, once before the first block and after each.
    // A transfer with the sample blocks tells its progress this way only, never through
    // blocks_remaining.
    virtual void progress(int /*doneBlocks*/, int /*totalBlocks*/) {}
    // Asked before every DATA message of a transfer with the sample blocks: true stops it, with
    // CLOSE, keeping what arrived.
    virtual bool cancel_requested() { return false; }

  protected:
    ~FzObserver() = default;
};

} // namespace sonavel
