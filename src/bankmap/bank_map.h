// A bank's areas as a picture of its key and velocity splits: which keys and velocities each area
// covers, where it shares them with another area, and the labels, as data for a screen or a file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/parameter_image.h"

namespace sonavel {

// The two pictures of a bank: its keys 0-127 (C-1 to G9) across, or its velocities 1-127.
enum class MapView { Keys, Velocities };

constexpr int MapValues = 128;     // keys, or velocities with the unused 0
constexpr int ValuesPerColumn = 2; // a text column shows two keys (or velocities), one per half
constexpr int MapColumns = MapValues / ValuesPerColumn;

// An inclusive range; empty when low > high.
struct ValueRange {
    int low, high;
    bool empty() const { return low > high; }
    bool holds(int value) const { return low <= value && value <= high; }
};

struct MapArea {
    int number;            // 1-based
    int voiceNumber;       // 1-based, from the low byte of voiceIndex as the bank page shows it
    bool voiceStored;      // that voice is one of the dump's voices
    std::string voiceName; // without its trailing blanks; empty when the voice is not stored
    int lowKey, origKey, highKey;
    int minVelocity, maxVelocity;
};

struct BankMap {
    int bank; // 1-based
    std::string name;
    std::vector<MapArea> areas; // the areas in use, at most 64
    int recordedAreas = 0;      // the record's area count: more than 64 only in damaged data
};

// The record counts more areas than a bank holds; the map shows the first 64.
bool area_count_damaged(const BankMap& map);

BankMap read_bank_map(const ParameterImage& image, const DumpLayout& layout, int bank);

// The keys or velocities an area covers, inside 0-127 (damaged bytes beyond it are cut off).
ValueRange area_range(const MapArea& area, MapView view);

// What is wrong with an area's keys or velocities: a value no sampler writes (a key beyond 127, a
// velocity outside 1-127), or a low end above the high end. Such a range is cut or covers nothing,
// so the picture has to name it.
enum class RangeFault { None, Damaged, Reversed };
RangeFault range_fault(const MapArea& area, MapView view);
const char* range_fault_name(RangeFault fault); // "damaged", "reversed"; "" for None
// The fault with the range's ends, for a range that covers nothing and so has no bar:
// "Keys reversed: Low C04, High C03", "Velocities damaged: MinT 0, MaxT 0".
std::string range_fault_note(const MapArea& area, MapView view);

// Which values of area index's range another area covers too. Two areas share keys where their key
// ranges meet; in the velocity view they share velocities only where their key ranges meet as
// well, so a keyboard split whose parts all take every velocity shows no velocity overlap.
std::array<bool, MapValues> shared_values(const BankMap& map, int index, MapView view);

// One text column of an area's bar: bit 0 for its first value, bit 1 for its second.
struct MapCell {
    uint8_t covered = 0;
    uint8_t shared = 0;
    bool original = false; // the area's original key lies in this column (keys view only)
};

std::array<MapCell, MapColumns> area_cells(const BankMap& map, int index, MapView view);

int map_column(int value); // the text column that shows a key or velocity

// Labels over the columns: the octaves' C keys, or velocities in steps of 16 and the last, 127.
struct RulerLabel {
    int value;
    int column; // where the text starts, kept inside the map's columns
    std::string text;
};
std::vector<RulerLabel> ruler_labels(MapView view);

bool black_key(int key);
std::string octave_name(int key); // "C4" for 60, "C-1" for 0: the letter and the octave of a C
std::string key_name(int key);    // "C04", "#C04", "?200": a key as the pages show it, unpadded

// The voice's name, or "(no voice)" for a voice number that names no stored voice.
std::string area_voice_label(const MapArea& area);
std::string shortened(const std::string& text, size_t width);

} // namespace sonavel
