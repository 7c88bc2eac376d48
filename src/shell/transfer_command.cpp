#include "shell/transfer_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/dump_reader.h"
#include "core/dump_writer.h"
#include "core/fz_protocol.h"
#include "core/fz_sample_dump.h"
#include "core/fz_transfer_time.h"
#include "platform/midi_connection.h"
#include "platform/midi_direct_link.h"
#include "shell/progress_lines.h"
#include "shell/transfer_connection.h"

namespace sonavel {

namespace {

using Clock = std::chrono::steady_clock;

// How each failure reads on standard error; %d takes the blocks of TooManyBlocks and
// LengthOutOfRange.
struct FailureLine {
    FzError error;
    const char* text;
};

constexpr FailureLine FailureLines[] = {
    {FzError::NoOpen, "no OPEN came from the sampler"},
    {FzError::TooManyBlocks, "the sampler announces %d blocks, more than a dump holds"},
    {FzError::NoData, "no DATA came from the sampler"},
    {FzError::ErrorCountExceeded, "a DATA message came spoilt five times"},
    {FzError::LengthOutOfRange, "the dump's length of %d blocks is out of range"},
    {FzError::OpenRejected, "the sampler rejected the OPEN"},
    {FzError::NoReply, "neither OK nor ERR came from the sampler"},
    {FzError::ResendCountExceeded, "the sampler refused a DATA message ten times"},
    {FzError::Cancelled, "stopped"},
};

int fail(const std::string& text) {
    std::fprintf(stderr, "sonavel: %s\n", text.c_str());
    return 1;
}

// The transfer told on standard error.
class StderrTransfer final : public FzObserver {
  public:
    explicit StderrTransfer(const TransferArguments& arguments)
        : samples(arguments.samples), gap(arguments.gapMilliseconds),
          lines(stderr, isatty(STDERR_FILENO)) {}

    void open_received(int) override {}
    void transfer_started(int) override {}
    void blocks_remaining(int) override {}
    void failed(FzError error, int blocks) override {
        lines.finish();
        for (const FailureLine& line : FailureLines) {
            if (line.error != error) continue;
            char text[128];
            std::snprintf(text, sizeof text, line.text, blocks);
            fail(text);
        }
    }
    void wait_seconds(int seconds) override {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    }
    bool sample_blocks_offered(int) override { return samplesTaken = samples; }
    bool go_on_offered(int heldBlocks, int totalBlocks) override {
        std::fprintf(stderr, "sonavel: the output holds %d of the %d blocks; going on\n",
                     heldBlocks, totalBlocks);
        return wentOn = true;
    }
    void progress(int doneBlocks, int totalBlocks) override {
        if (doneBlocks == 0) {
            start = Clock::now();
            startBlocks = doneBlocks;
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        lines.show(doneBlocks, totalBlocks,
                   fz_seconds_left(startBlocks, doneBlocks, totalBlocks, elapsed,
                                   fz_block_wire_seconds(gap)));
        if (doneBlocks == totalBlocks) lines.finish();
    }

    bool samplesTaken = false;
    bool wentOn = false;

  private:
    bool samples;
    int gap;
    ProgressLines lines;
    Clock::time_point start;
    int startBlocks = 0;
};

int write_failed(const std::string& path, const DumpWriteResult& result) {
    std::string text = path + " " + dump_write_error_text(result.error);
    if (result.systemError) text += std::string(": ") + std::strerror(result.systemError);
    return fail(text);
}

// The dump file an upload sends: its parameter blocks, and its sample blocks when they go too.
struct Upload {
    ParameterImage image{};
    DumpFileHeader header{};
    int parameterBlocks = 0;
    FzSampleDump dump; // with the sample blocks
};

// 0, or the exit status of a dump that cannot go.
int read_upload(const TransferArguments& arguments, Upload* upload) {
    const DumpReadResult read = read_dump_file(arguments.dump, upload->image);
    if (read.error != DumpReadError::None)
        return fail(arguments.dump + " " + dump_read_error_text(read.error));
    upload->header = read.header;
    upload->parameterBlocks = read.blocksRead;
    if (read.header.kind != FullDump) return fail(arguments.dump + " is no full or parameter dump");
    upload->header.openCount = 0; // as the display loop has it for a parameter upload
    if (!arguments.samples) return 0;
    const int counted = counted_sample_blocks(read.header);
    if (counted == 0) return fail(arguments.dump + " holds no sample blocks");
    uint16_t word; // as the file holds it: the header's, or the sampler's own counter
    std::memcpy(&word, upload->image.bytes + HeaderOffset + 12, sizeof word);
    FzSampleDump& dump = upload->dump;
    dump.begin(read.header.kind, read.header.bankCount, read.header.voiceCount, counted);
    dump.image = upload->image;
    const std::vector<uint8_t> samples =
        read_file_blocks(arguments.dump, dump.parameterBlocks, counted);
    const int held = int(samples.size() / ImageBlockSize);
    switch (sample_upload_refusal(read.header, word, held)) {
    case SampleUploadRefusal::WordDisagrees:
        return fail(arguments.dump + ": its header counts " + std::to_string(word) +
                    " sample blocks at offset 12, its length " + std::to_string(counted));
    case SampleUploadRefusal::SamplesMissing:
        return fail(arguments.dump + " lacks " + std::to_string(counted - held) + " of its " +
                    std::to_string(counted) + " sample blocks");
    default:
        break;
    }
    dump.samples = samples;
    dump.wholeBlocks = dump.total_blocks();
    return 0;
}

int send_upload(const TransferArguments& arguments, const Upload& upload, FzProtocol& protocol) {
    const FzError result =
        arguments.samples ? protocol.upload(upload.dump)
                          : protocol.upload(upload.image, upload.header, upload.parameterBlocks);
    return result == FzError::None ? 0 : 1;
}

int write_parameters(const std::string& path, const ParameterImage& image,
                     const DumpFileHeader& header) {
    const DumpToWrite dump{image, header.lengthBlocks, {}};
    const DumpWriteResult result = write_dump_file(dump, path);
    return result.error == DumpWriteError::None ? 0 : write_failed(path, result);
}

// A download with the sample blocks that stopped saves what arrived whole, but never over a file
// other than the one it went on from: a dump cut short must not take the place of a whole one.
int download(const TransferArguments& arguments, FzProtocol& protocol,
             const StderrTransfer& observer) {
    ParameterImage image{};
    DumpFileHeader header{};
    FzSampleDump held; // a download of the same data cut short, which this one goes on from
    if (arguments.samples) read_sample_dump(arguments.output, held);
    const FzError result = protocol.download(image, header, &held);
    if (!observer.samplesTaken)
        return result == FzError::None ? write_parameters(arguments.output, image, header) : 1;
    if (held.wholeBlocks == 0 || result == FzError::TooManyBlocks) return 1;
    const std::string counts = std::to_string(held.wholeBlocks) + " of the " +
                               std::to_string(held.total_blocks()) + " blocks arrived; ";
    if (!held.complete() && !observer.wentOn && std::filesystem::exists(arguments.output))
        return fail(counts + arguments.output + " holds other data and stays as it was");
    const DumpWriteResult written = write_sample_dump(held, held.image, arguments.output);
    if (written.error != DumpWriteError::None) return write_failed(arguments.output, written);
    if (held.complete()) return 0;
    std::fprintf(stderr, "sonavel: %s%s holds them\n", counts.c_str(), arguments.output.c_str());
    return 2;
}

} // namespace

int run_transfer_command(const TransferArguments& arguments) {
    if (!arguments.refusal.empty()) return fail(arguments.refusal);
    const bool uploading = arguments.command == Command::Upload;
    Upload upload;
    if (uploading)
        if (const int status = read_upload(arguments, &upload)) return status;
    std::string error;
    MidiConnection* connection = open_transfer_connection(arguments.connection, &error);
    if (!connection) return fail("cannot open the MIDI connection: " + error);
    MidiDirectLink link(connection, arguments.gapMilliseconds * 1000);
    StderrTransfer observer(arguments);
    FzProtocol protocol(link, observer, arguments.channel);
    const int status = uploading ? send_upload(arguments, upload, protocol)
                                 : download(arguments, protocol, observer);
    midi_close_connection(connection);
    return status;
}

} // namespace sonavel
