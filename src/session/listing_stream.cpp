#include "session/listing_stream.h"

#include <cstdarg>
#include <memory>
#include <string>

#include "core/input_file_name.h"
#include "core/replacing_file.h"
#include "disk/disk_image.h"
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
    auto replacing = std::make_unique<ReplacingFile>(&temporaryFileCleanup, NoDiskSync);
    FILE* file = open_listing_file(name, resolve_input_name(disk ? disk->path : inputFileName),
                                   *replacing, why);
    if (file) listingTarget = std::move(replacing);
    return file;
}

bool listing_close_file() {
    FILE* file = listingFile;
    listingFile = nullptr;
    std::unique_ptr<ReplacingFile> target = std::move(listingTarget);
    return !file || close_listing_file(file, target.get());
}

void listing_discard_file() {
    // NOLINTNEXTLINE(bugprone-unused-return-value): the listing is thrown away
    if (listingFile) fclose(listingFile);
    listingFile = nullptr;
    listingTarget.reset();
}

void report_listing_failure(const char* what, const std::string& name,
                            const ListingOpenFailure& failure) {
    pc_error_line(listing_failure_line(what, name, failure).c_str());
}

} // namespace sonavel
