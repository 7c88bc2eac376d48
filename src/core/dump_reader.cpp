#include "core/dump_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/headless_dump.h"

namespace sonavel {

DumpFileReader::~DumpFileReader() {
    if (file_) fclose(file_); // NOLINT(bugprone-unused-return-value): read only: nothing to report
}

DumpReadError DumpFileReader::open(const std::string& path, ParameterImage& image) {
    // Without waiting: a named pipe with no writer would otherwise block the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        systemError_ = errno;
        return DumpReadError::CannotOpen;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A folder opens for reading, and would then pass for an empty file.
        const bool folder = S_ISDIR(info.st_mode);
        systemError_ = folder ? EISDIR : 0;
        ::close(fd); // NOLINT(bugprone-unused-return-value): read only: nothing to report
        return folder ? DumpReadError::CannotOpen : DumpReadError::NotRegular;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fileSize_ = info.st_size;
    file_ = fdopen(fd, "rb");
    if (!file_) {
        systemError_ = errno;
        ::close(fd); // NOLINT(bugprone-unused-return-value): read only: nothing to report
        return DumpReadError::CannotOpen;
    }
    return open_stream(kind_for_extension(path), image);
}

DumpReadError DumpFileReader::open_bytes(const uint8_t* data, size_t size,
                                         std::optional<DumpKind> headlessKind,
                                         ParameterImage& image) {
    if (size == 0) return DumpReadError::Empty; // fmemopen takes no empty buffer
    file_ = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file_) {
        systemError_ = errno;
        return DumpReadError::CannotOpen;
    }
    fileSize_ = static_cast<long long>(size);
    return open_stream(headlessKind, image);
}

DumpReadError DumpFileReader::open_stream(std::optional<DumpKind> headlessKind,
                                          ParameterImage& image) {
    const size_t first = fread(image.bytes, 1, ImageBlockSize, file_);
    if (first < ImageBlockSize) {
        systemError_ = ferror(file_) ? errno : 0;
        bytesRead_ = first;
        return first == 0 ? DumpReadError::Empty : DumpReadError::TooShort;
    }
    bytesRead_ = ImageBlockSize;
    memcpy(&header_, image.bytes + HeaderOffset, sizeof header_);
    if (header_.magic1 != DumpMagic1 || header_.magic2 != DumpMagic2)
        return headlessKind ? read_headless(*headlessKind, image) : DumpReadError::NotADump;
    if (header_.version != DumpVersion) return DumpReadError::WrongVersion;
    if (parameter_blocks(header_) > ImageBlockCount) return DumpReadError::TooLarge;
    return DumpReadError::None;
}

// The layout may have to be told from the records, so all the blocks that can be parameter blocks
// are read; the image keeps only those that are.
DumpReadError DumpFileReader::read_headless(DumpKind kind, ParameterImage& image) {
    const size_t got = fread(image.bytes + ImageBlockSize, 1, ImageSize - ImageBlockSize, file_);
    const size_t start = ImageBlockSize + got;
    if (fseek(file_, 0, SEEK_END) != 0) {
        systemError_ = errno;
        return DumpReadError::NotADump;
    }
    const long fileBytes = ftell(file_);
    const std::optional<DumpFileHeader> header = headless_header(
        image.bytes, start, size_t(std::max(fileBytes, 0L)), kind, &countsInferred_);
    if (!header) return DumpReadError::NotADump;
    header_ = *header;
    headless_ = true;
    bytesRead_ = size_t(parameter_blocks(header_)) * ImageBlockSize;
    memset(image.bytes + bytesRead_, 0, ImageSize - bytesRead_);
    return DumpReadError::None;
}

int DumpFileReader::missing_sample_blocks() const {
    const int parameters = parameter_block_count();
    if (!dump_copies_samples(header_, parameters)) return 0;
    const long long held = fileSize_ / ImageBlockSize;
    return held < header_.lengthBlocks ? int(header_.lengthBlocks - held) : 0;
}

DumpReadError DumpFileReader::read_sample_blocks(std::vector<uint8_t>& samples) {
    const int parameters = std::max(parameter_block_count(), 1);
    const long long start = static_cast<long long>(parameters) * ImageBlockSize;
    // No more than the file holds, whatever length its header claims.
    const long long wanted =
        std::min(static_cast<long long>(sample_blocks(header_, parameters)) * ImageBlockSize,
                 std::max(fileSize_ - start, 0LL));
    samples.assign(size_t(wanted), 0);
    if (wanted == 0) return DumpReadError::None;
    if (fseek(file_, long(start), SEEK_SET) != 0) {
        systemError_ = errno;
        samples.clear();
        return DumpReadError::Incomplete;
    }
    const size_t got = fread(samples.data(), 1, samples.size(), file_);
    if (got == samples.size()) return DumpReadError::None;
    systemError_ = ferror(file_) ? errno : 0;
    samples.resize(got);
    return DumpReadError::Incomplete;
}

DumpReadError DumpFileReader::read_further_blocks(ParameterImage& image) {
    // A headless dump's blocks are all in already.
    const int further = headless_ ? 0 : std::min(parameter_block_count(), ImageBlockCount) - 1;
    DumpReadError result = DumpReadError::None;
    if (further > 0) {
        const size_t wanted = static_cast<size_t>(further) * ImageBlockSize;
        const size_t got = fread(image.bytes + ImageBlockSize, 1, wanted, file_);
        bytesRead_ += got;
        if (got < wanted) {
            systemError_ = ferror(file_) ? errno : 0;
            result = DumpReadError::Incomplete;
        }
    }
    return result;
}

DumpReadResult read_dump_file(const std::string& path, ParameterImage& image) {
    DumpFileReader reader;
    DumpReadResult result;
    result.error = reader.open(path, image);
    result.header = reader.header();
    if (result.error == DumpReadError::None) result.error = reader.read_further_blocks(image);
    if (result.error == DumpReadError::None)
        result.blocksRead = std::max(reader.parameter_block_count(), 1); // the first block at least
    result.systemError = reader.system_error();
    if (result.error == DumpReadError::TooShort) result.bytesRead = reader.bytes_read();
    result.headless = reader.headless();
    result.countsInferred = reader.counts_inferred();
    if (result.error == DumpReadError::None)
        result.missingSampleBlocks = reader.missing_sample_blocks();
    return result;
}

bool holds_dump(const std::string& path) {
    ParameterImage image;
    DumpFileReader reader;
    const DumpReadError error = reader.open(path, image);
    return error != DumpReadError::CannotOpen && error != DumpReadError::NotRegular &&
           error != DumpReadError::Empty && error != DumpReadError::TooShort &&
           error != DumpReadError::NotADump;
}

const char* companion_refusal(const std::string& path, const std::string& dumpPath,
                              const CompanionRefusal& words) {
    std::error_code error;
    if (std::filesystem::equivalent(path, dumpPath, error)) return words.isTheDump;
    return holds_dump(path) ? words.isADump : nullptr;
}

const char* dump_read_error_text(DumpReadError error) {
    switch (error) {
    case DumpReadError::None:
        return "was read";
    case DumpReadError::CannotOpen:
        return "cannot be opened";
    case DumpReadError::NotRegular:
        return "is not a regular file";
    case DumpReadError::Empty:
        return "is empty";
    case DumpReadError::TooShort:
        return "is too short to be a dump";
    case DumpReadError::NotADump:
        return "is not an Orvalt dump file";
    case DumpReadError::WrongVersion:
        return "is a dump file of another version";
    case DumpReadError::TooLarge:
        return "announces more parameter blocks than a dump holds";
    case DumpReadError::Incomplete:
        break;
    }
    return "ends inside its parameter blocks";
}

} // namespace sonavel
