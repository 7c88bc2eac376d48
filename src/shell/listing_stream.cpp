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

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}
} // namespace

void listing_puts(const char* text) {
    if (listingFile)
        fputs(text, listingFile);
    else
        dos_write(text, strlen(text));
}

void listing_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (listingFile) {
        vfprintf(listingFile, format, args);
    } else {
        std::string text = vformat(format, args);
        dos_write(text.data(), text.size());
    }
    va_end(args);
}

void screen_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    dos_write(text.data(), text.size());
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
