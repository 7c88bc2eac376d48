// Where listing text goes: an abstract sink of text pieces, with sinks for a C stream and for a
// string. The listing formatters write through it and know nothing of the screen.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace sonavel {

class TextSink {
  public:
    virtual ~TextSink() = default;
    virtual void write(std::string_view text) = 0;
};

// A printf-style write into a sink.
void sink_printf(TextSink& sink, const char* format, ...) __attribute__((format(printf, 2, 3)));

// printf-style formatting into a string.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_text(const char* format, va_list args);

// Writes into an open C stream, the stream's owner's unless close() is called. A write the stream
// takes in part, a flush or a close that fails is kept as the sink's failure: nothing more is
// written after it, so that a full disk is told once and no text goes on after a gap.
class FileSink : public TextSink {
  public:
    explicit FileSink(FILE* file) : file_(file) {}
    void write(std::string_view text) override;
    // Flushes the stream; true when all that was written to it has reached the system.
    bool flush();
    // Flushes and closes the stream; true when the close found no failure either.
    bool close();
    // The system's error number of the failure; 0 when there was none, or none was told.
    int system_error() const { return systemError_; }

  private:
    FILE* file_;
    bool failed_ = false;
    int systemError_ = 0;

    bool fail();
};

// Appends to a string.
class StringSink : public TextSink {
  public:
    void write(std::string_view text) override { text_ += text; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

} // namespace sonavel
