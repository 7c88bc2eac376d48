#include "core/dump_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

DumpFileReader::~DumpFileReader() {
    if (file_) fclose(file_);
}

DumpReadError DumpFileReader::open(const std::string& path, ParameterImage& image) {
    std::error_code error;
    // A folder opens for reading, and would then pass for an empty file.
    if (std::filesystem::is_directory(path, error)) {
        systemError_ = EISDIR;
        return DumpReadError::CannotOpen;
    }
    file_ = fopen(path.c_str(), "rb");
    if (!file_) {
        systemError_ = errno;
        return DumpReadError::CannotOpen;
    }
    if (fread(image.bytes, 1, ImageBlockSize, file_) < ImageBlockSize) {
        systemError_ = ferror(file_) ? errno : 0;
        return DumpReadError::Empty;
    }
    bytesRead_ = ImageBlockSize;
    memcpy(&header_, image.bytes + HeaderOffset, sizeof header_);
    if (header_.magic1 != DumpMagic1 || header_.magic2 != DumpMagic2)
        return DumpReadError::NotADump;
    if (header_.version != DumpVersion) return DumpReadError::WrongVersion;
    if (parameter_blocks(header_) > ImageBlockCount) return DumpReadError::TooLarge;
    return DumpReadError::None;
}

DumpReadError DumpFileReader::read_further_blocks(ParameterImage& image) {
    const int further = std::min(parameter_block_count(), ImageBlockCount) - 1;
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
    fclose(file_);
    file_ = nullptr;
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
    return result;
}

const char* dump_read_error_text(DumpReadError error) {
    switch (error) {
    case DumpReadError::None:
        return "was read";
    case DumpReadError::CannotOpen:
        return "cannot be opened";
    case DumpReadError::Empty:
        return "is empty";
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
