// Dumps without the header at offset 1000 of their first block, as the sampler itself writes them
// and as most library dumps circulate. Their layout comes from the sampler's own counters in that
// block, or, when those do not fit the file, from the names in the bank and voice records and the
// voices the areas play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/dump_header.h"

namespace sonavel {

// The sampler's counters in the first block: voices, the length in blocks and the sample blocks.
constexpr int HeadlessVoicesOffset = 1008;
constexpr int HeadlessLengthOffset = 1010;
constexpr int HeadlessSamplesOffset = 1012;

// The kind a file's extension names (.FZF and .FZP full, .FZB bank, .FZV voice, .FZE effect),
// ignoring case; none for any other name.
std::optional<DumpKind> kind_for_extension(const std::string& path);
// The extension that names kind first (".FZF" for a full dump); empty for another kind.
std::string extension_for_kind(DumpKind kind);

// The header a headless dump of kind would have had: data holds its first blocks (up to the whole
// image), fileBytes is the length of the whole dump. None when neither the counters nor the
// content give a layout that fits. countsInferred, when given, tells whether the counts came
// from the records (their names, and the areas that play the last block's voices) because the
// counters did not fit.
std::optional<DumpFileHeader> headless_header(const uint8_t* data, size_t size, size_t fileBytes,
                                              DumpKind kind, bool* countsInferred = nullptr);

} // namespace sonavel
