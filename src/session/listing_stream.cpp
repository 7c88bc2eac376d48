#include "session/listing_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include "core/dump_reader.h"
#include "core/file_target.h"
#include "core/input_file_name.h"
#include "core/replacing_file.h"
#include "disk/disk_image.h"
#include "platform/cp437.h"
#include "platform/pc.h"
#include "platform/temporary_file_cleanup.h"

namespace sonavel {

namespace {
FILE* listingFile = nullptr;
// The listing is written under a temporary name and takes its own only when it is complete.
std::unique_ptr<ReplacingFile> listingTarget;

void listing_write(std::string_view text) {
    if (listingFile)
        write_listing_text(listingFile, text);
    else
        dos_write(text.data(), text.size());
}

class ListingStreamSink : public TextSink {
  public:
    void write(std::string_view text) override { listing_write(text); }
};

class ScreenSink : public TextSink {
  public:
    void write(std::string_view text) override { dos_write(text.data(), text.size()); }
};
} // namespace

void write_listing_text(FILE* file, std::string_view text) {
    const std::string glyphs = glyph_text(text);
    // A failure stays in the stream's error indicator, read at close.
    // NOLINTNEXTLINE(bugprone-unused-return-value)
    fwrite(glyphs.data(), 1, glyphs.size(), file);
}

void listing_puts(const char* text) {
    listing_write(text);
}

void listing_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat_text(format, args);
    va_end(args);
    listing_write(text);
}

TextSink& listing_sink() {
    static ListingStreamSink sink;
    return sink;
}

void screen_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat_text(format, args);
    va_end(args);
    dos_write(text.data(), text.size());
}

TextSink& screen_sink() {
    static ScreenSink sink;
    return sink;
}

void listing_set_file(FILE* file) {
    listingFile = file;
}

FILE* listing_file() {
    return listingFile;
}

FILE* listing_open_file(const std::string& name, const std::string& inputFileName,
                        ListingOpenFailure* failure) {
    ListingOpenFailure ignored;
    ListingOpenFailure& why = failure ? *failure : ignored;
    why = {};
    // A file of a disk image came from the image: the listing must not replace it.
    const std::optional<DiskImageName> disk = disk_image_name(inputFileName);
    constexpr CompanionRefusal refusal{"It is the input file", "It is a dump file"};
    why.reason =
        companion_refusal(name, resolve_input_name(disk ? disk->path : inputFileName), refusal);
    if (why.reason) return nullptr;
    const FileTarget target = check_file_target(name);
    if (target.error != FileTargetError::None) {
        why.systemError = target.systemError;
        if (target.error == FileTargetError::NotRegular) why.reason = "Not a regular file";
        return nullptr;
    }
    auto replacing = std::make_unique<ReplacingFile>(&temporaryFileCleanup, NoDiskSync);
    FILE* file = nullptr;
    if (replacing->create(target)) {
        const int descriptor = dup(replacing->descriptor());
        file = descriptor >= 0 ? fdopen(descriptor, "w") : nullptr;
        // NOLINTNEXTLINE(bugprone-unused-return-value): nothing was written through it
        if (!file && descriptor >= 0) close(descriptor);
        if (!file) why.systemError = errno;
    } else {
        why.systemError = replacing->system_error();
    }
    if (file) listingTarget = std::move(replacing);
    return file;
}

bool listing_close_file() {
    FILE* file = listingFile;
    listingFile = nullptr;
    std::unique_ptr<ReplacingFile> target = std::move(listingTarget);
    if (!file) return true;
    bool written = !ferror(file);
    written = fclose(file) == 0 && written;
    // An incomplete listing leaves the old file as it was and no temporary one.
    return written && (!target || target->commit());
}

void listing_discard_file() {
    // NOLINTNEXTLINE(bugprone-unused-return-value): the listing is thrown away
    if (listingFile) fclose(listingFile);
    listingFile = nullptr;
    listingTarget.reset();
}

void report_listing_failure(const char* what, const std::string& name,
                            const ListingOpenFailure& failure) {
    const char* reason = failure.systemError ? strerror(failure.systemError) : failure.reason;
    const std::string line =
        "sonavel: " + std::string(what) + " " + name + (reason ? ": " + std::string(reason) : "");
    pc_error_line(line.c_str());
}

} // namespace sonavel
