#include "core/replacing_file.h"

#include <cerrno>
#include <cstdint>

namespace sonavel {

ReplacingFile::~ReplacingFile() {
    if (fd >= 0) close_file(fd);
    if (!temporaryName.empty()) {
        remove_file(temporaryName);
        forget_temporary();
    }
}

bool ReplacingFile::fail(ReplaceStep step, int error) {
    failedStep = step;
    systemError = error;
    return false;
}

void ReplacingFile::forget_temporary() {
    if (watch) watch->ended(temporaryName.c_str());
    temporaryName.clear();
}

bool ReplacingFile::create(const FileTarget& target) {
    targetPath = target.path;
    // Next to the target, so that the rename never crosses file systems.
    std::string name;
    fd = create_temporary_file(folder_of(targetPath), name);
    if (fd < 0) return fail(ReplaceStep::Create, errno);
    temporaryName = name;
    if (watch) watch->created(temporaryName.c_str());
    if (const int error = keep_owner_and_mode(fd, target.exists, target.keeping))
        return fail(ReplaceStep::KeepOwner, error);
    return true;
}

bool ReplacingFile::write_all(const void* data, size_t count) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t done = 0; done < count;) {
        const long long put = write_some(fd, bytes + done, count - done);
        if (put <= 0) return fail(ReplaceStep::Write, put < 0 ? errno : 0);
        done += size_t(put);
    }
    return true;
}

bool ReplacingFile::commit() {
    // Closed also when the sync fails, so that no descriptor is left open.
    const int syncFailure = !diskSync || diskSync(fd) == 0 ? 0 : errno;
    const int closeFailure = close_file(fd) == 0 ? 0 : errno;
    fd = -1;
    if (syncFailure || closeFailure)
        return fail(ReplaceStep::Write, syncFailure ? syncFailure : closeFailure);
    if (!replace_file(temporaryName, targetPath, diskSync)) return fail(ReplaceStep::Rename, errno);
    forget_temporary();
    return true;
}

} // namespace sonavel
