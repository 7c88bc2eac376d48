// A file written under a temporary name in its folder and given its final name only when
// complete, so that a failure leaves no partial file behind.
#pragma once

#include <string>

#include "core/replacing_file.h"

namespace sonavel {

class OutputFile {
  public:
    // watch, when given, is told of the temporary file while it exists.
    explicit OutputFile(const TemporaryFileWatch* watch = nullptr) : watch_(watch) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless it was committed.
    ~OutputFile();

    // Creates the temporary file in folder; false with errno set when it cannot be made.
    bool create(const std::string& folder);
    int descriptor() const { return fd_; }
    // Closes the temporary file and renames it to path. Without replace an existing file
    // at path is left alone and the commit fails with EEXIST. False with errno set.
    bool commit(const std::string& path, bool replace);

  private:
    const TemporaryFileWatch* watch_;
    int fd_ = -1;
    std::string temporary_;

    void forget_temporary();
};

// Writes text to path through an OutputFile; false with errno set.
bool write_text_file(const std::string& path, const std::string& text, bool replace,
                     const TemporaryFileWatch* watch = nullptr);

} // namespace sonavel
