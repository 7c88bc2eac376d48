// Fields of the raw bytes of dumps and disks, read the one way every reader of them needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sonavel {

// The 16-bit little-endian word at offset.
uint16_t word_at(const uint8_t* data, size_t offset);

// A name field of length bytes as text: up to its first zero byte, without the blanks that pad it
// at the end.
std::string trimmed_name(const char* field, size_t length);

} // namespace sonavel
