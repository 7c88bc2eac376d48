// Real failure conditions of the file system for tests of writing files: an immutable file or
// folder for one that cannot be replaced or written into, a file size limit for a full disk, a
// named pipe where a file is read, a symbolic link; and a scratch folder to make them in. Windows
// has no immutable flag, no file size limit and no named pipe in a folder, and may make no link:
// the tests that need one say so as they skip it.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace sonavel {

// Sets or clears the immutable flag of a file or folder: then not even root may replace, remove or
// add to it. False where the file system or the process's capabilities do not allow it.
bool set_immutable(const std::filesystem::path& path, bool on);

// Files written while it lives cannot grow past limit bytes (0: no limit), as on a full disk: the
// write that would pass it takes less, and SIGXFSZ is ignored so that it does not end the process.
class FileSizeLimit {
  public:
    using Bytes = unsigned long long;
    // False where the system sets no such limit; a limit other than 0 then has no effect.
    static bool available();

    explicit FileSizeLimit(Bytes limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    bool active;
    Bytes saved = 0;
    void (*previous)(int) = SIG_DFL;
};

// Makes a named pipe at path and holds it open for reading and writing, so that another open of
// it does not wait: the descriptor for close_named_pipe, or -1 where it cannot be made.
int open_named_pipe(const std::filesystem::path& path);
void close_named_pipe(int descriptor);

// Makes a symbolic link at link to target; false where the system makes none (Windows without
// the right to).
bool make_symbolic_link(const std::filesystem::path& target, const std::filesystem::path& link);

// An empty folder of its own in the system's folder for temporary files, removed with everything
// in it; whatever a test made immutable in it is made removable again first.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The names in the folder, sorted.
    std::vector<std::string> entries() const;

  private:
    std::filesystem::path path_;
};

} // namespace sonavel
