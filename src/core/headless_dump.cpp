#include "core/headless_dump.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/byte_fields.h"
#include "core/parameter_image.h"

namespace sonavel {

namespace {

constexpr int MaxBanks = 8;
constexpr int MaxVoices = 64;
constexpr int BankNameOffset = 0x282;
constexpr int VoiceNameOffset = 0xB2;
constexpr int AreaCountOffset = 0;
constexpr int AreaVoiceOffset = 514; // the areas' voice indexes, two bytes each

struct KindExtension {
    const char* extension;
    DumpKind kind;
};

constexpr KindExtension kindExtensions[] = {
    {".FZF", FullDump},  {".FZP", FullDump},   {".FZB", BankDump},
    {".FZV", VoiceDump}, {".FZE", EffectDump},
};

bool printable_name(const uint8_t* data, size_t size, size_t offset) {
    if (offset + NameLength > size) return false;
    return std::all_of(data + offset, data + offset + NameLength,
                       [](uint8_t c) { return c >= 0x20 && c < 0x7F; });
}

// What a headless dump holds: its banks and voices, the first banks' blocks and then the voices
// four to a block.
struct Layout {
    int banks, voices;
    int parameter_blocks() const { return banks + (voices + 3) / 4; }
};

bool names_agree(const Layout& layout, const uint8_t* data, size_t size) {
    for (int bank = 0; bank < layout.banks; ++bank)
        if (!printable_name(data, size, size_t(bank) * ImageBlockSize + BankNameOffset))
            return false;
    const size_t voices = size_t(layout.banks) * ImageBlockSize;
    for (int voice = 0; voice < layout.voices; ++voice)
        if (!printable_name(data, size, voices + size_t(voice) * VoiceRecordSize + VoiceNameOffset))
            return false;
    return true;
}

// Banks and voices whose names are text, counted from the start of each part.
Layout layout_from_names(const uint8_t* data, size_t size, DumpKind kind) {
    Layout layout{kind == BankDump ? 1 : 0, 0};
    if (kind == FullDump)
        while (layout.banks < MaxBanks &&
               printable_name(data, size, size_t(layout.banks) * ImageBlockSize + BankNameOffset))
            ++layout.banks;
    const size_t voices = size_t(layout.banks) * ImageBlockSize;
    while (layout.voices < MaxVoices &&
           printable_name(data, size,
                          voices + size_t(layout.voices) * VoiceRecordSize + VoiceNameOffset))
        ++layout.voices;
    return layout;
}

// The areas of the layout's banks that play the voice (0-based), or all their areas for a voice of
// -1: the low byte of an area's index selects its voice.
int areas_playing(const Layout& layout, const uint8_t* data, size_t size, int voice) {
    int playing = 0;
    for (int bank = 0; bank < layout.banks; ++bank) {
        const size_t record = size_t(bank) * ImageBlockSize;
        if (record + ImageBlockSize > size) break;
        const int areas = std::min<int>(word_at(data, int(record) + AreaCountOffset), MaxAreas);
        for (int area = 0; area < areas; ++area)
            if (voice < 0 || data[record + AreaVoiceOffset + 2 * size_t(area)] == voice) ++playing;
    }
    return playing;
}

// The last voice block's unused slots still hold the records of voices deleted before the dump
// was made, names and all. Without counters only the areas tell them apart: the trailing records
// of that block that no area plays are taken for such leftovers. Its first record stays, since
// the block is there; without any area nothing tells, and every named record stays.
Layout without_stale_voices(Layout layout, const uint8_t* data, size_t size) {
    if (layout.voices == 0 || areas_playing(layout, data, size, -1) == 0) return layout;
    const int blockStart = (layout.voices - 1) / 4 * 4;
    while (layout.voices - 1 > blockStart &&
           areas_playing(layout, data, size, layout.voices - 1) == 0)
        --layout.voices;
    return layout;
}

DumpFileHeader header_for(DumpKind kind, const Layout& layout, int lengthBlocks) {
    DumpFileHeader header{};
    header.magic1 = DumpMagic1;
    header.magic2 = DumpMagic2;
    header.version = DumpVersion;
    header.kind = kind;
    header.bankCount = static_cast<uint8_t>(layout.banks);
    header.voiceCount = static_cast<uint8_t>(layout.voices);
    header.lengthBlocks = static_cast<uint16_t>(lengthBlocks);
    return header;
}

} // namespace

std::optional<DumpKind> kind_for_extension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string extension = path.substr(dot);
    for (char& c : extension) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    for (const KindExtension& known : kindExtensions)
        if (extension == known.extension) return known.kind;
    return std::nullopt;
}

std::string extension_for_kind(DumpKind kind) {
    for (const KindExtension& known : kindExtensions)
        if (known.kind == kind) return known.extension;
    return "";
}

std::optional<DumpFileHeader> headless_header(const uint8_t* data, size_t size, size_t fileBytes,
                                              DumpKind kind, bool* countsInferred) {
    if (countsInferred) *countsInferred = false;
    if (size < size_t(ImageBlockSize)) return std::nullopt;
    const int fileBlocks = int(std::min<size_t>(fileBytes / ImageBlockSize, 0xFFFF));
    const int voices = word_at(data, HeadlessVoicesOffset);
    const int length = word_at(data, HeadlessLengthOffset);
    const int samples = word_at(data, HeadlessSamplesOffset);
    if (kind == VoiceDump || kind == EffectDump) {
        // One block whatever the counters say; a voice's name shows that it is one.
        if (kind == VoiceDump && !printable_name(data, size, VoiceNameOffset)) return std::nullopt;
        const Layout one{0, kind == VoiceDump ? 1 : 0};
        return header_for(kind, one, length >= 1 && length <= fileBlocks ? length : fileBlocks);
    }
    const Layout counted{length - samples - (voices + 3) / 4, voices};
    const bool countersFit =
        voices <= MaxVoices && length <= fileBlocks &&
        (kind == BankDump ? counted.banks == 1 : counted.banks >= 0 && counted.banks <= MaxBanks) &&
        counted.parameter_blocks() >= 1 && counted.parameter_blocks() <= ImageBlockCount &&
        names_agree(counted, data, size);
    if (countersFit) return header_for(kind, counted, length);
    const Layout named = without_stale_voices(layout_from_names(data, size, kind), data, size);
    if (named.banks + named.voices == 0 || (kind == BankDump && !names_agree(named, data, size)))
        return std::nullopt;
    if (size_t(named.parameter_blocks()) * ImageBlockSize > fileBytes) return std::nullopt;
    if (countsInferred) *countsInferred = true;
    return header_for(kind, named, fileBlocks);
}

} // namespace sonavel
