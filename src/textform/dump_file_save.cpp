#include "textform/dump_file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int CopyBlocks = 62; // sample blocks copied per request

bool read_fully(int fd, uint8_t* data, size_t count) {
    while (count > 0) {
        const ssize_t got = read(fd, data, count);
        if (got <= 0) return false;
        data += got;
        count -= size_t(got);
    }
    return true;
}

bool write_fully(int fd, const uint8_t* data, size_t count) {
    while (count > 0) {
        const ssize_t put = write(fd, data, count);
        if (put <= 0) return false;
        data += put;
        count -= size_t(put);
    }
    return true;
}

std::string directory_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + strerror(errno ? errno : EIO);
}

// The files of one save; whatever is left open or unrenamed goes when it ends.
class Save {
  public:
    ~Save() {
        if (original >= 0) close(original);
        if (temporary >= 0) close(temporary);
        if (!temporaryName.empty()) unlink(temporaryName.c_str());
    }

    std::string run(const ParameterImage& image, const TextLayout& layout,
                    const std::string& originalPath, const std::string& outputPath) {
        const int sampleBlocks = layout.header.kind == EffectDump
                                     ? 0
                                     : layout.header.lengthBlocks - layout.parameterBlocks;
        if (sampleBlocks > 0) {
            original = open(originalPath.c_str(), O_RDONLY);
            if (original < 0) return failure("cannot open", originalPath);
            if (lseek(original, off_t(layout.parameterBlocks) * ImageBlockSize, SEEK_SET) < 0)
                return failure("cannot position", originalPath);
        }
        if (!create_temporary(outputPath))
            return failure("cannot create a file beside", outputPath);
        errno = 0;
        if (!write_fully(temporary, image.bytes, size_t(layout.parameterBlocks) * ImageBlockSize))
            return failure("cannot write", temporaryName);
        std::vector<uint8_t> buffer(size_t(CopyBlocks) * ImageBlockSize);
        for (int remaining = sampleBlocks; remaining > 0; remaining -= CopyBlocks) {
            const size_t bytes = size_t(std::min(remaining, CopyBlocks)) * ImageBlockSize;
            errno = 0;
            if (!read_fully(original, buffer.data(), bytes))
                return errno ? failure("cannot read", originalPath)
                             : originalPath + ": the sample blocks end before the header's length";
            if (!write_fully(temporary, buffer.data(), bytes))
                return failure("cannot write", temporaryName);
        }
        // Closed also when the sync fails, so that no descriptor is left open.
        const bool synced = fsync(temporary) == 0;
        const bool closed = close(temporary) == 0;
        temporary = -1;
        if (!synced || !closed) return failure("cannot write", temporaryName);
        if (rename(temporaryName.c_str(), outputPath.c_str()) != 0)
            return failure("cannot rename the new file to", outputPath);
        temporaryName.clear();
        sync_directory(outputPath);
        return "";
    }

  private:
    int original = -1;
    int temporary = -1;
    std::string temporaryName;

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
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        fchmod(temporary, mode);
        return true;
    }

    static void sync_directory(const std::string& outputPath) {
        const int directory = open(directory_of(outputPath).c_str(), O_RDONLY | O_DIRECTORY);
        if (directory < 0) return;
        fsync(directory);
        close(directory);
    }
};

} // namespace

std::string save_dump_atomically(const ParameterImage& image, const TextLayout& layout,
                                 const std::string& originalPath, const std::string& outputPath) {
    Save save;
    return save.run(image, layout, originalPath, outputPath);
}
