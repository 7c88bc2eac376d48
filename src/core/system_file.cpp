#include "core/system_file.h"

#include <cerrno>

namespace sonavel {

size_t read_at(int descriptor, long long offset, void* data, size_t count, int& systemError) {
    auto* bytes = static_cast<unsigned char*>(data);
    size_t done = 0;
    systemError = 0;
    while (done < count) {
        const long long got = read_once_at(descriptor, offset + static_cast<long long>(done),
                                           bytes + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            systemError = got < 0 ? errno : 0;
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

} // namespace sonavel
