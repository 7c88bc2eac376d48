#include "core/listing_target.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/cp437.h"
#include "core/dump_reader.h"
#include "core/file_target.h"

namespace sonavel {

void write_listing_text(FILE* file, std::string_view text) {
    const std::string glyphs = glyph_text(text);
    // A failure stays in the stream's error indicator, read at close.
    // NOLINTNEXTLINE(bugprone-unused-return-value)
    fwrite(glyphs.data(), 1, glyphs.size(), file);
}

FILE* open_listing_file(const std::string& name, const std::string& dumpPath, ReplacingFile& target,
                        ListingOpenFailure& failure) {
    failure = {};
    constexpr CompanionRefusal refusal{"It is the input file", "It is a dump file"};
    failure.reason = companion_refusal(name, dumpPath, refusal);
    if (failure.reason) return nullptr;
    const FileTarget checked = check_file_target(name);
    if (checked.error != FileTargetError::None) {
        failure.systemError = checked.systemError;
        if (checked.error == FileTargetError::NotRegular) failure.reason = "Not a regular file";
        return nullptr;
    }
    if (!target.create(checked)) {
        failure.systemError = target.system_error();
        return nullptr;
    }
    const int descriptor = dup(target.descriptor());
    FILE* file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    // NOLINTNEXTLINE(bugprone-unused-return-value): nothing was written through it
    if (!file && descriptor >= 0) close(descriptor);
    if (!file) failure.systemError = errno;
    return file;
}

bool close_listing_file(FILE* file, ReplacingFile* target) {
    bool written = !ferror(file);
    written = fclose(file) == 0 && written;
    // An incomplete listing leaves the old file as it was and no temporary one.
    return written && (!target || target->commit());
}

std::string listing_failure_line(const char* what, const std::string& name,
                                 const ListingOpenFailure& failure) {
    const char* reason = failure.systemError ? strerror(failure.systemError) : failure.reason;
    return "sonavel: " + std::string(what) + " " + name +
           (reason ? ": " + std::string(reason) : "");
}

} // namespace sonavel
