// A file written under a temporary name beside its target and given the target's name only once
// it is complete, so that a failure or an end by a signal leaves the old file as it was. The new
// file keeps the old one's permissions and owner.
#pragma once

#include <cstddef>
#include <string>

#include "core/file_target.h"
#include "core/system_file.h"

namespace sonavel {

// Told of each temporary file when it is created and when it is gone (renamed or removed), so that
// a program ended by a signal can remove the one it leaves.
struct TemporaryFileWatch {
    void (*created)(const char* path);
    void (*ended)(const char* path);
};

enum class ReplaceStep { None, Create, KeepOwner, Write, Rename };

// The call that waits until a file or folder is on the disk (sync_to_disk). A dump or a disk image
// holds the user's sounds: it is synced before the rename and its folder after it. A text derived
// from a dump (a listing, a JSON document, a map) is not waited for: losing the newest one to a
// power cut costs one more run.
using DiskSync = int (*)(int descriptor);
constexpr DiskSync NoDiskSync = nullptr;

class ReplacingFile {
  public:
    explicit ReplacingFile(const TemporaryFileWatch* watch = nullptr, DiskSync sync = sync_to_disk)
        : watch(watch), diskSync(sync) {}
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile(); // removes the temporary file unless it was committed

    // Creates the temporary file for target (checked by check_file_target). False with the
    // system's error number in system_error(); failed_step() then says Create, or KeepOwner.
    bool create(const FileTarget& target);
    int descriptor() const { return fd; }
    // Writes all count bytes to the temporary file. False with the system's error number in
    // system_error() (0 when the file took nothing more); failed_step() then says Write.
    bool write_all(const void* data, size_t count);
    // Syncs (unless NoDiskSync) and closes the temporary file and renames it over the target.
    // False as create; a failed sync as a failed write.
    bool commit();

    ReplaceStep failed_step() const { return failedStep; }
    int system_error() const { return systemError; }

  private:
    const TemporaryFileWatch* watch;
    DiskSync diskSync;
    int fd = -1;
    std::string temporaryName, targetPath;
    ReplaceStep failedStep = ReplaceStep::None;
    int systemError = 0;

    bool fail(ReplaceStep step, int error);
    void forget_temporary();
};

} // namespace sonavel
