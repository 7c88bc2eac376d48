#include "data/dump_saver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/input_file_name.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "shell/file_name_dialog.h"
#include "shell/file_names.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/upper_case.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

constexpr int CopyBlocks = 62; // sample blocks copied per request

// Voice and bank data always come with the sample blocks of their original file. A kind-0 file is
// either a parameter dump or a full dump; the full dump's header counts sample blocks after the
// parameters, and saving it without them would lose the samples and leave a file shorter than its
// header says.
enum SampleCopy { NoSamples, AnnouncedSamples, AllSamples };

struct SavedKind {
    char letter;
    const char* label;
    const char* extension;
    SampleCopy samples;
};

constexpr SavedKind savedKinds[] = {
    {'P', "Parameter", ".FZP", AnnouncedSamples},
    {'V', "Voice", ".FZV", AllSamples},
    {'E', "Effect", ".FZE", NoSamples},
    {'B', "Bank", ".FZB", AllSamples},
};

bool copies_samples(const SavedKind& kind) {
    if (kind.samples == AnnouncedSamples) return dumpHeader.lengthBlocks > viewState.blocksRead;
    return kind.samples == AllSamples;
}

const char* const OpenInputError =
    " Problems opening the original input file. \n Press any PC key. ";
const char* const SeekInputError =
    "Unable to position the original input file. \n Press any PC key. ";
const char* const OpenOutputError = " Problems opening the output file. \n Press any PC key. ";
const char* const WriteError = "Unable to write to the output file. \n Press any PC key. ";
const char* const ShortInputError = "Original input file is incomplete. \n Press any PC key. ";

bool read_fully(int fd, uint8_t* data, size_t count) {
    while (count > 0) {
        ssize_t got = read(fd, data, count);
        if (got <= 0) return false;
        data += got;
        count -= got;
    }
    return true;
}

bool write_fully(int fd, const uint8_t* data, size_t count) {
    while (count > 0) {
        ssize_t put = write(fd, data, count);
        if (put <= 0) return false;
        data += put;
        count -= put;
    }
    return true;
}

std::string directory_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// One save in progress: the progress notice, the original input file and the temporary output file.
// The output file keeps its old contents until the temporary file has been written completely and
// synced; then the rename replaces it in one step.
class Save {
  public:
    ~Save() {
        if (input >= 0) close(input);
        if (temporary >= 0) close(temporary);
        if (!temporaryName.empty()) unlink(temporaryName.c_str());
        if (notice) close_message_box(notice);
    }

    bool run(const SavedKind& kind, const std::string& outputName) {
        notice = show_notice(Centred, Centred, 50, 3, "");
        bool samples = copies_samples(kind);
        if (samples && !open_original()) return false;
        progress("Writing parameter data to file " + upper_case(outputName) + "....");
        if (!create_temporary(outputName)) return fail(OpenOutputError);
        size_t parameterBytes = size_t(viewState.blocksRead) * ImageBlockSize;
        if (viewState.blocksRead < 1 || viewState.blocksRead > ImageBlockCount ||
            !write_fully(temporary, parameterImage.bytes, parameterBytes))
            return fail(WriteError);
        progress("Copying PCM data to file " + upper_case(outputName) + "....");
        if (samples && !copy_samples()) return false;
        // Closed also when the sync fails, so that no descriptor is left open.
        const bool synced = fsync(temporary) == 0;
        const bool closed = close(temporary) == 0;
        temporary = -1;
        if (!synced || !closed) return fail(WriteError);
        if (rename(temporaryName.c_str(), outputName.c_str()) != 0) return fail(WriteError);
        temporaryName.clear();
        sync_directory(outputName);
        return true;
    }

  private:
    Window* notice = nullptr;
    int input = -1;
    int temporary = -1;
    std::string temporaryName;

    void progress(const std::string& text) {
        clear_window(notice, 0);
        put_text(text.c_str());
    }

    bool fail(const char* message) {
        error_until_key(ErrorCalloutBox, message);
        return false;
    }

    bool open_original() {
        progress("Positioning original file " + upper_case(shellState.inputFileName) + "....");
        // Downloaded data has no original file, whatever its name may match on the disk.
        if (shellState.downloadRequested) return fail(OpenInputError);
        input = open(resolve_input_name(shellState.inputFileName).c_str(), O_RDONLY);
        if (input < 0) return fail(OpenInputError);
        if (lseek(input, off_t(viewState.blocksRead) * ImageBlockSize, SEEK_SET) < 0)
            return fail(SeekInputError);
        return true;
    }

    // Next to the output, so that the rename never crosses file systems; with the permissions the
    // output has (or a new file would get).
    bool create_temporary(const std::string& outputName) {
        std::string name = directory_of(outputName) + "/FZXXXXXX";
        temporary = mkstemp(name.data());
        if (temporary < 0) return false;
        temporaryName = name;
        struct stat old;
        mode_t mode;
        if (stat(outputName.c_str(), &old) == 0) {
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
        int remaining = dumpHeader.lengthBlocks - viewState.blocksRead;
        std::vector<uint8_t> buffer(size_t(CopyBlocks) * ImageBlockSize);
        while (remaining > 0) {
            int blocks = remaining >= CopyBlocks ? CopyBlocks : remaining;
            size_t bytes = size_t(blocks) * ImageBlockSize;
            if (!read_fully(input, buffer.data(), bytes)) return fail(ShortInputError);
            if (!write_fully(temporary, buffer.data(), bytes)) return fail(WriteError);
            remaining -= blocks;
        }
        return true;
    }

    static void sync_directory(const std::string& outputName) {
        int directory = open(directory_of(outputName).c_str(), O_RDONLY | O_DIRECTORY);
        if (directory < 0) return;
        fsync(directory);
        close(directory);
    }
};

} // namespace

int save_dump_file() {
    const SavedKind* kind = nullptr;
    for (const SavedKind& candidate : savedKinds)
        if (candidate.letter == viewState.kindLetter) kind = &candidate;
    if (!kind) return 0;
    std::string title = std::string(" Save ") + kind->label + " Data ";
    std::string typed;
    if (!ask_file_name(title.c_str(), " Output Filename? ", &typed)) return 0;
    Save save;
    return save.run(*kind, add_default_extension(typed, kind->extension)) ? 1 : 0;
}
