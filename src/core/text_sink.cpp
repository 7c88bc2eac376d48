#include "core/text_sink.h"

#include <cerrno>

namespace sonavel {

bool FileSink::fail() {
    if (!failed_) systemError_ = errno;
    failed_ = true;
    return false;
}

void FileSink::write(std::string_view text) {
    if (failed_ || !file_) return;
    errno = 0;
    if (fwrite(text.data(), 1, text.size(), file_) != text.size()) fail();
}

bool FileSink::flush() {
    if (failed_ || !file_) return !failed_;
    errno = 0;
    // An error flag set before the flush is a failure too: an earlier write lost text.
    return (fflush(file_) == 0 && !ferror(file_)) || fail();
}

bool FileSink::close() {
    if (!file_) return !failed_;
    const bool flushed = flush();
    errno = 0;
    const bool closed = fclose(file_) == 0 || fail();
    file_ = nullptr;
    return flushed && closed;
}

std::string vformat_text(const char* format, va_list args) {
    // Most texts are a field or a line: formatted once into a buffer on the stack, and again into
    // the string only when they do not fit.
    char buffer[256];
    va_list copy;
    va_copy(copy, args);
    const int length = vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    if (size_t(length) < sizeof buffer) return {buffer, size_t(length)};
    std::string text(length, '\0');
    vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void sink_printf(TextSink& sink, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat_text(format, args);
    va_end(args);
    sink.write(text);
}

std::string format_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat_text(format, args);
    va_end(args);
    return text;
}

} // namespace sonavel
