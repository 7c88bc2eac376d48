#include "core/byte_fields.h"

#include <cstring>

namespace sonavel {

uint16_t word_at(const uint8_t* data, size_t offset) {
    return static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
}

std::string trimmed_name(const char* field, size_t length) {
    const void* end = std::memchr(field, '\0', length);
    std::string name(field, end ? static_cast<const char*>(end) - field : length);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

} // namespace sonavel
