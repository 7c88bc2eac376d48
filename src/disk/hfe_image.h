// HFE images (version 1, as the floppy emulators use them): a header, a track table, and for each
// track the MFM bit streams of both sides, interleaved in halves of 256 bytes, bits least
// significant first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "disk/fz_disk.h"

namespace sonavel {

constexpr char HfeSignature[] = "HXCPICFE";
constexpr int HfeBlockSize = 512;

// Whether the data begins with HfeSignature.
bool is_hfe(const uint8_t* data, size_t size);

// Decodes every sector into disk.sectors by its cylinder, head and sector id; sectors missing or
// with a bad CRC are listed in disk.unreadable. An error only when the data has no HFE signature
// (NotADiskImage) or ends before its header and track table do (HfeCut).
DiskError decode_hfe(const uint8_t* data, size_t size, FzDisk& disk);

} // namespace sonavel
