#include "shell/listing_stream.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/input_file_name.h"
#include "platform/pc.h"

namespace {
FILE* listingFile = nullptr;

void listing_write(std::string_view text) {
    if (listingFile)
        fwrite(text.data(), 1, text.size(), listingFile);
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

FILE* listing_open_file(const std::string& name, const std::string& inputFileName) {
    std::error_code error;
    if (std::filesystem::equivalent(name, resolve_input_name(inputFileName), error)) return nullptr;
    return fopen(name.c_str(), "w");
}

bool listing_close_file() {
    FILE* file = listingFile;
    listingFile = nullptr;
    if (!file) return true;
    bool written = !ferror(file);
    return fclose(file) == 0 && written;
}
