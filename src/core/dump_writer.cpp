#include "core/dump_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace sonavel {

namespace {

constexpr int CopyBlocks = 62;    // sample blocks copied per request
constexpr int MaxLength = 0xFFFF; // blocks a header's length counts
constexpr size_t CopyBytes = size_t(CopyBlocks) * ImageBlockSize;

// Where a dump's bytes go; a failure is told in result.
class DumpOutput {
  public:
    virtual ~DumpOutput() = default;
    virtual bool write(const void* data, size_t count) = 0;

    bool fail(DumpWriteError error, int systemError) {
        result = {error, systemError};
        return false;
    }

    DumpWriteResult result;
};

// The output file under its temporary name, its failures told as write errors.
class OutputFile : public DumpOutput {
  public:
    OutputFile(const TemporaryFileWatch* watch, DiskSync sync) : file(watch, sync) {}

    // Each false on failure, with result saying why; the temporary file goes with the object.
    bool create(const std::string& path) {
        const FileTarget target = check_file_target(path);
        if (target.error != FileTargetError::None)
            return fail(target_error(target.error), target.systemError);
        return file.create(target) || replace_failed();
    }
    bool write(const void* data, size_t count) override {
        return file.write_all(data, count) || replace_failed();
    }
    bool commit() { return file.commit() || replace_failed(); }

  private:
    ReplacingFile file;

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
        switch (file.failed_step()) {
        case ReplaceStep::KeepOwner:
            return fail(DumpWriteError::OutputNotWritable, file.system_error());
        case ReplaceStep::Write:
            return fail(DumpWriteError::CannotWriteOutput, file.system_error());
        case ReplaceStep::Rename:
            return fail(DumpWriteError::CannotReplaceOutput, file.system_error());
        default:
            return fail(DumpWriteError::CannotCreateOutput, file.system_error());
        }
    }
};

class MemoryOutput : public DumpOutput {
  public:
    bool write(const void* data, size_t count) override {
        const auto* from = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), from, from + count);
        return true;
    }

    std::vector<uint8_t> bytes;
};

// One write in progress: the input files of the sources, opened before the output is begun and
// closed on every way out.
class DumpWrite {
  public:
    DumpWrite(const DumpToWrite& dump, const DumpWriteProgress& progress, DumpOutput& output)
        : dump(dump), progress(progress), output(output) {}
    DumpWrite(const DumpWrite&) = delete;
    DumpWrite& operator=(const DumpWrite&) = delete;
    ~DumpWrite() {
        for (const int input : inputs)
            // NOLINTNEXTLINE(bugprone-unused-return-value): read only: nothing to report
            if (input >= 0) close(input);
    }

    // Opens the inputs, then, once begin (the output's own first step) has succeeded, writes the
    // parameter blocks and the sample blocks. False with the output's result saying why.
    bool run(const std::function<bool()>& begin) {
        if (!dump.samples.empty()) {
            report(DumpWriteStep::PositioningInput);
            if (!open_inputs()) return false;
        }
        report(DumpWriteStep::WritingParameters);
        if (!begin()) return false;
        if (dump.parameterBlocks < 1 || dump.parameterBlocks > ImageBlockCount)
            return fail(DumpWriteError::BlockCountOutOfRange, 0);
        long length = dump.parameterBlocks;
        for (const SampleSource& source : dump.samples) {
            if (source.blocks < 0) return fail(DumpWriteError::LengthOutOfRange, 0);
            length += source.blocks;
        }
        if (length > MaxLength) return fail(DumpWriteError::LengthOutOfRange, 0);
        if (!write_parameters(uint16_t(length))) return false;
        report(DumpWriteStep::CopyingSamples);
        for (size_t i = 0; i < dump.samples.size(); i++)
            if (!write_source(dump.samples[i], inputs[i])) return false;
        return true;
    }

  private:
    const DumpToWrite& dump;
    const DumpWriteProgress& progress;
    DumpOutput& output;
    std::vector<int> inputs; // for each source, its file's descriptor, or -1

    void report(DumpWriteStep step) {
        if (progress) progress(step);
    }

    bool fail(DumpWriteError error, int systemError) { return output.fail(error, systemError); }

    bool open_inputs() {
        for (const SampleSource& source : dump.samples) {
            inputs.push_back(-1);
            if (source.kind != SampleSource::Kind::FileBlocks) continue;
            if (source.path.empty()) return fail(DumpWriteError::NoInputFile, 0);
            inputs.back() = open(source.path.c_str(), O_RDONLY | O_CLOEXEC);
            if (inputs.back() < 0) return fail(DumpWriteError::CannotOpenInput, errno);
            // Only a file that can be read at any place passes; the reads say where they start.
            if (lseek(inputs.back(), 0, SEEK_CUR) < 0)
                return fail(DumpWriteError::CannotPositionInput, errno);
        }
        return true;
    }

    // The first block carries the header's length of what is written when sample blocks follow;
    // a headless dump's first block stays as it is.
    bool write_parameters(uint16_t length) {
        uint8_t first[ImageBlockSize];
        memcpy(first, dump.image.bytes, ImageBlockSize);
        DumpFileHeader header;
        memcpy(&header, first + HeaderOffset, sizeof header);
        if (!dump.samples.empty() && header.magic1 == DumpMagic1 && header.magic2 == DumpMagic2) {
            header.lengthBlocks = length;
            memcpy(first + HeaderOffset, &header, sizeof header);
        }
        return output.write(first, ImageBlockSize) &&
               output.write(dump.image.bytes + ImageBlockSize,
                            size_t(dump.parameterBlocks - 1) * ImageBlockSize);
    }

    bool write_source(const SampleSource& source, int input) {
        const size_t bytes = size_t(source.blocks) * ImageBlockSize;
        switch (source.kind) {
        case SampleSource::Kind::FileBlocks:
            return copy_file_blocks(input, off_t(source.firstBlock) * ImageBlockSize, bytes);
        case SampleSource::Kind::Bytes: {
            const size_t held = std::min(bytes, source.bytes.size());
            return output.write(source.bytes.data(), held) && write_silence(bytes - held);
        }
        case SampleSource::Kind::Silence:
            return write_silence(bytes);
        }
        return false;
    }

    bool copy_file_blocks(int input, off_t offset, size_t bytes) {
        std::vector<uint8_t> buffer(std::min(bytes, CopyBytes));
        for (size_t done = 0; done < bytes;) {
            const size_t count = std::min(bytes - done, buffer.size());
            int failure = 0;
            if (read_input(input, offset + off_t(done), buffer.data(), count, failure) < count)
                return fail(DumpWriteError::InputIncomplete, failure);
            if (!output.write(buffer.data(), count)) return false;
            done += count;
        }
        return true;
    }

    bool write_silence(size_t bytes) {
        const std::vector<uint8_t> zeros(std::min(bytes, CopyBytes), 0);
        for (size_t done = 0; done < bytes; done += zeros.size())
            if (!output.write(zeros.data(), std::min(bytes - done, zeros.size()))) return false;
        return true;
    }

    // Up to count bytes of the input file at offset; how many there were. systemError is the
    // system's error number when a read failed, else 0.
    static size_t read_input(int input, off_t offset, uint8_t* data, size_t count,
                             int& systemError) {
        size_t done = 0;
        while (done < count) {
            const ssize_t got = pread(input, data + done, count - done, offset + off_t(done));
            if (got <= 0) {
                systemError = got < 0 ? errno : 0;
                break;
            }
            done += size_t(got);
        }
        return done;
    }
};

// A file written from bytes held whole, in one write.
DumpWriteResult write_all_at_once(const std::string& outputPath, const void* data, size_t size,
                                  const TemporaryFileWatch* watch, DiskSync sync) {
    OutputFile output(watch, sync);
    if (output.create(outputPath) && output.write(data, size)) output.commit();
    return output.result;
}

} // namespace

DumpWriteResult write_dump_file(const DumpToWrite& dump, const std::string& outputPath,
                                const DumpWriteProgress& progress) {
    OutputFile output(dump.watch, fsync);
    DumpWrite write(dump, progress, output);
    if (write.run([&] { return output.create(outputPath); })) output.commit();
    return output.result;
}

DumpWriteResult write_dump_bytes(const DumpToWrite& dump, std::vector<uint8_t>& bytes,
                                 const DumpWriteProgress& progress) {
    MemoryOutput output;
    DumpWrite write(dump, progress, output);
    if (write.run([] { return true; })) bytes = std::move(output.bytes);
    return output.result;
}

DumpWriteResult write_whole_file(const std::string& outputPath, std::string_view bytes,
                                 const TemporaryFileWatch* watch) {
    return write_all_at_once(outputPath, bytes.data(), bytes.size(), watch, NoDiskSync);
}

DumpWriteResult write_synced_file(const std::string& outputPath, std::span<const uint8_t> bytes,
                                  const TemporaryFileWatch* watch) {
    return write_all_at_once(outputPath, bytes.data(), bytes.size(), watch, fsync);
}

const char* dump_write_error_text(DumpWriteError error) {
    // In DumpWriteError order.
    static constexpr const char* texts[] = {
        "was written",
        "needs sample blocks from an input file, and there is none",
        "needs sample blocks from the original input file, which cannot be opened",
        "needs sample blocks from the original input file, which cannot be positioned",
        "names a folder",
        "is not a regular file",
        "may not be written",
        "cannot be created",
        "would get a count of parameter blocks other than 1 to 25",
        "cannot be written",
        "cannot be written: the original input file's sample blocks end before its header's length",
        "cannot be replaced",
        "would be longer than the 65535 blocks a dump's header counts",
    };
    static_assert(std::size(texts) == size_t(DumpWriteError::LengthOutOfRange) + 1);
    return texts[size_t(error)];
}

std::string dump_write_failure_text(const DumpWriteResult& result) {
    return std::string(dump_write_error_text(result.error)) +
           (result.systemError ? std::string(" (") + strerror(result.systemError) + ")" : "");
}

} // namespace sonavel
