#include "core/dump_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int CopyBlocks = 62; // sample blocks copied per request

// Runs step, a read or a write of at most left bytes at offset done, until count bytes have
// passed. False when the file ends or takes nothing more; systemError is then the system's error
// number, or 0 when there was none.
template <typename Step>
bool all_bytes(Step step, size_t count, int& systemError) {
    for (size_t done = 0; done < count;) {
        ssize_t moved = step(done, count - done);
        if (moved <= 0) {
            systemError = moved < 0 ? errno : 0;
            return false;
        }
        done += size_t(moved);
    }
    return true;
}

bool read_fully(int fd, off_t offset, uint8_t* data, size_t count, int& systemError) {
    return all_bytes(
        [&](size_t done, size_t left) {
            return pread(fd, data + done, left, offset + off_t(done));
        },
        count, systemError);
}

bool write_fully(int fd, const uint8_t* data, size_t count, int& systemError) {
    return all_bytes([&](size_t done, size_t left) { return write(fd, data + done, left); }, count,
                     systemError);
}

// One write in progress: the original input file and the temporary output file, closed and
// removed on every way out.
class DumpWrite {
  public:
    DumpWrite(const DumpToWrite& dump, const DumpWriteProgress& progress)
        : dump(dump), progress(progress), output(dump.watch) {}
    DumpWrite(const DumpWrite&) = delete;
    DumpWrite& operator=(const DumpWrite&) = delete;
    ~DumpWrite() {
        if (ownedInput >= 0) close(ownedInput);
    }

    bool run(const std::string& outputPath) {
        const bool samples = dump_copies_samples(dump.header, dump.parameterBlocks);
        if (samples && !open_input()) return false;
        report(DumpWriteStep::WritingParameters);
        const FileTarget target = check_file_target(outputPath);
        if (target.error != FileTargetError::None)
            return fail(target_error(target.error), target.systemError);
        if (!output.create(target)) return replace_failed();
        if (dump.parameterBlocks < 1 || dump.parameterBlocks > ImageBlockCount)
            return fail(DumpWriteError::BlockCountOutOfRange, 0);
        int failure = 0;
        if (!write_fully(output.descriptor(), dump.image.bytes,
                         size_t(dump.parameterBlocks) * ImageBlockSize, failure))
            return fail(DumpWriteError::CannotWriteOutput, failure);
        report(DumpWriteStep::CopyingSamples);
        if (samples && !copy_samples()) return false;
        return output.commit() || replace_failed();
    }

    DumpWriteResult result;

  private:
    const DumpToWrite& dump;
    const DumpWriteProgress& progress;
    ReplacingFile output;
    int input = -1;
    int ownedInput = -1;

    void report(DumpWriteStep step) {
        if (progress) progress(step);
    }

    bool fail(DumpWriteError error, int systemError) {
        result = {error, systemError};
        return false;
    }

    static DumpWriteError target_error(FileTargetError error) {
        switch (error) {
        case FileTargetError::NamesFolder:
            return DumpWriteError::OutputNamesFolder;
        case FileTargetError::NotRegular:
            return DumpWriteError::OutputNotRegular;
        case FileTargetError::NotWritable:
            return DumpWriteError::OutputNotWritable;
        default:
            return DumpWriteError::CannotCreateOutput;
        }
    }

    bool replace_failed() {
        switch (output.failed_step()) {
        case ReplaceStep::KeepOwner:
            return fail(DumpWriteError::OutputNotWritable, output.system_error());
        case ReplaceStep::Write:
            return fail(DumpWriteError::CannotWriteOutput, output.system_error());
        case ReplaceStep::Rename:
            return fail(DumpWriteError::CannotReplaceOutput, output.system_error());
        default:
            return fail(DumpWriteError::CannotCreateOutput, output.system_error());
        }
    }

    bool open_input() {
        report(DumpWriteStep::PositioningInput);
        input = dump.inputDescriptor;
        if (input < 0) {
            if (dump.inputPath.empty()) return fail(DumpWriteError::NoInputFile, 0);
            input = ownedInput = open(dump.inputPath.c_str(), O_RDONLY);
            if (input < 0) return fail(DumpWriteError::CannotOpenInput, errno);
        }
        // Only a file that can be read at any place passes; the reads say where they start.
        if (lseek(input, 0, SEEK_CUR) < 0) return fail(DumpWriteError::CannotPositionInput, errno);
        return true;
    }

    bool copy_samples() {
        int remaining = dump.header.lengthBlocks - dump.parameterBlocks;
        off_t offset = off_t(dump.parameterBlocks) * ImageBlockSize;
        std::vector<uint8_t> buffer(size_t(CopyBlocks) * ImageBlockSize);
        int failure = 0;
        bool inputEnded = false;
        while (remaining > 0) {
            int blocks = remaining >= CopyBlocks ? CopyBlocks : remaining;
            size_t bytes = size_t(blocks) * ImageBlockSize;
            if (inputEnded || !read_fully(input, offset, buffer.data(), bytes, failure)) {
                if (failure != 0 || !dump.silenceForMissing)
                    return fail(DumpWriteError::InputIncomplete, failure);
                // What the file still had, then silence (the sample words are signed, so zero).
                const ssize_t got = inputEnded ? 0 : pread(input, buffer.data(), bytes, offset);
                std::fill(buffer.begin() + (got > 0 ? got : 0), buffer.end(), 0);
                inputEnded = true;
            }
            if (!write_fully(output.descriptor(), buffer.data(), bytes, failure))
                return fail(DumpWriteError::CannotWriteOutput, failure);
            remaining -= blocks;
            offset += off_t(bytes);
        }
        return true;
    }
};

} // namespace

DumpWriteResult write_dump_file(const DumpToWrite& dump, const std::string& outputPath,
                                const DumpWriteProgress& progress) {
    DumpWrite write(dump, progress);
    write.run(outputPath);
    return write.result;
}
