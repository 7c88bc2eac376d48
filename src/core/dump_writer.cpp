#include "core/dump_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int CopyBlocks = 62; // sample blocks copied per request

// Voice and bank data always come with the sample blocks of their original file. A kind-0 file is
// either a parameter dump or a full dump; the full dump's header counts sample blocks after the
// parameters, and saving it without them would lose the samples and leave a file shorter than its
// header says.
bool copies_samples(const DumpFileHeader& header, int parameterBlocks) {
    switch (header.kind) {
    case VoiceDump:
    case BankDump:
        return true;
    case FullDump:
        return header.lengthBlocks > parameterBlocks;
    default:
        return false;
    }
}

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

bool read_fully(int fd, uint8_t* data, size_t count, int& systemError) {
    return all_bytes([&](size_t done, size_t left) { return read(fd, data + done, left); }, count,
                     systemError);
}

bool write_fully(int fd, const uint8_t* data, size_t count, int& systemError) {
    return all_bytes([&](size_t done, size_t left) { return write(fd, data + done, left); }, count,
                     systemError);
}

std::string directory_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// One write in progress: the original input file and the temporary output file, closed and
// removed on every way out.
class DumpWrite {
  public:
    DumpWrite(const DumpToWrite& dump, const DumpWriteProgress& progress)
        : dump(dump), progress(progress) {}
    DumpWrite(const DumpWrite&) = delete;
    DumpWrite& operator=(const DumpWrite&) = delete;
    ~DumpWrite() {
        if (input >= 0) close(input);
        if (temporary >= 0) close(temporary);
        if (!temporaryName.empty()) unlink(temporaryName.c_str());
    }

    bool run(const std::string& outputPath) {
        const bool samples = copies_samples(dump.header, dump.parameterBlocks);
        if (samples && !open_input()) return false;
        report(DumpWriteStep::WritingParameters);
        if (!create_temporary(outputPath)) return fail(DumpWriteError::CannotCreateOutput, errno);
        if (dump.parameterBlocks < 1 || dump.parameterBlocks > ImageBlockCount)
            return fail(DumpWriteError::BlockCountOutOfRange, 0);
        int failure = 0;
        if (!write_fully(temporary, dump.image.bytes, size_t(dump.parameterBlocks) * ImageBlockSize,
                         failure))
            return fail(DumpWriteError::CannotWriteOutput, failure);
        report(DumpWriteStep::CopyingSamples);
        if (samples && !copy_samples()) return false;
        // Closed also when the sync fails, so that no descriptor is left open.
        const int syncFailure = fsync(temporary) == 0 ? 0 : errno;
        const int closeFailure = close(temporary) == 0 ? 0 : errno;
        temporary = -1;
        if (syncFailure || closeFailure)
            return fail(DumpWriteError::CannotWriteOutput,
                        syncFailure ? syncFailure : closeFailure);
        if (rename(temporaryName.c_str(), outputPath.c_str()) != 0)
            return fail(DumpWriteError::CannotReplaceOutput, errno);
        temporaryName.clear();
        sync_directory(outputPath);
        return true;
    }

    DumpWriteResult result;

  private:
    const DumpToWrite& dump;
    const DumpWriteProgress& progress;
    int input = -1;
    int temporary = -1;
    std::string temporaryName;
    size_t inputOffset = size_t(dump.parameterBlocks) * ImageBlockSize; // in inputBytes

    void report(DumpWriteStep step) {
        if (progress) progress(step);
    }

    bool fail(DumpWriteError error, int systemError) {
        result = {error, systemError};
        return false;
    }

    bool open_input() {
        report(DumpWriteStep::PositioningInput);
        if (dump.inputBytes) return true;
        if (dump.inputPath.empty()) return fail(DumpWriteError::NoInputFile, 0);
        input = open(dump.inputPath.c_str(), O_RDONLY);
        if (input < 0) return fail(DumpWriteError::CannotOpenInput, errno);
        if (lseek(input, off_t(dump.parameterBlocks) * ImageBlockSize, SEEK_SET) < 0)
            return fail(DumpWriteError::CannotPositionInput, errno);
        return true;
    }

    // Next to the output, so that the rename never crosses file systems; with the permissions the
    // output has (or a new file would get).
    bool create_temporary(const std::string& outputPath) {
        std::string name = directory_of(outputPath) + "/FZXXXXXX";
        temporary = mkstemp(name.data());
        if (temporary < 0) return false;
        temporaryName = name;
        struct stat old;
        mode_t mode;
        if (stat(outputPath.c_str(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        fchmod(temporary, mode);
        return true;
    }

    bool copy_samples() {
        int remaining = dump.header.lengthBlocks - dump.parameterBlocks;
        std::vector<uint8_t> buffer(size_t(CopyBlocks) * ImageBlockSize);
        int failure = 0;
        while (remaining > 0) {
            int blocks = remaining >= CopyBlocks ? CopyBlocks : remaining;
            size_t bytes = size_t(blocks) * ImageBlockSize;
            if (!read_input(buffer.data(), bytes, failure))
                return fail(DumpWriteError::InputIncomplete, failure);
            if (!write_fully(temporary, buffer.data(), bytes, failure))
                return fail(DumpWriteError::CannotWriteOutput, failure);
            remaining -= blocks;
        }
        return true;
    }

    // The next bytes of the original dump, from its file or from memory.
    bool read_input(uint8_t* data, size_t count, int& systemError) {
        if (!dump.inputBytes) return read_fully(input, data, count, systemError);
        systemError = 0;
        if (inputOffset + count > dump.inputBytes->size()) return false;
        memcpy(data, dump.inputBytes->data() + inputOffset, count);
        inputOffset += count;
        return true;
    }

    static void sync_directory(const std::string& outputPath) {
        int directory = open(directory_of(outputPath).c_str(), O_RDONLY | O_DIRECTORY);
        if (directory < 0) return;
        fsync(directory);
        close(directory);
    }
};

} // namespace

DumpWriteResult write_dump_file(const DumpToWrite& dump, const std::string& outputPath,
                                const DumpWriteProgress& progress) {
    DumpWrite write(dump, progress);
    write.run(outputPath);
    return write.result;
}
