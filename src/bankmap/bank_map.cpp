#include "bankmap/bank_map.h"

#include <algorithm>
#include <string_view>

#include "core/byte_fields.h"
#include "core/value_format.h"

namespace sonavel {

namespace {

ValueRange clipped(int low, int high) {
    return {std::max(low, 0), std::min(high, MapValues - 1)};
}

bool ranges_meet(ValueRange a, ValueRange b) {
    return !a.empty() && !b.empty() && a.low <= b.high && b.low <= a.high;
}

} // namespace

BankMap read_bank_map(const ParameterImage& image, const DumpLayout& layout, int bank) {
    const BankRecord& record = bank_at(image, layout, bank);
    BankMap map{bank, trimmed_name(record.bankName, NameLength), {}, record.areaCount};
    for (int a = 0; a < areas_in_use(record); ++a) {
        const int voice = area_voice_number(record, a);
        const bool stored = voice <= layout.voiceCount;
        map.areas.push_back(
            {a + 1, voice, stored,
             stored ? trimmed_name(area_voice(image, layout, record, a).voiceName, NameLength)
                    : std::string(),
             record.lowKey[a], record.origKey[a], record.highKey[a], record.minT[a],
             record.maxT[a]});
    }
    return map;
}

ValueRange area_range(const MapArea& area, MapView view) {
    return view == MapView::Keys ? clipped(area.lowKey, area.highKey)
                                 : clipped(area.minVelocity, area.maxVelocity);
}

bool area_count_damaged(const BankMap& map) {
    return map.recordedAreas > MaxAreas;
}

RangeFault range_fault(const MapArea& area, MapView view) {
    const bool keys = view == MapView::Keys;
    const int low = keys ? area.lowKey : area.minVelocity;
    const int high = keys ? area.highKey : area.maxVelocity;
    const ValueRange valid = keys ? ValueRange{0, MapValues - 1} : ValueRange{1, MapValues - 1};
    if (!valid.holds(low) || !valid.holds(high)) return RangeFault::Damaged;
    return low > high ? RangeFault::Reversed : RangeFault::None;
}

const char* range_fault_name(RangeFault fault) {
    constexpr const char* names[] = {"", "damaged", "reversed"};
    return names[int(fault)];
}

std::string range_fault_note(const MapArea& area, MapView view) {
    const bool keys = view == MapView::Keys;
    const std::string low = keys ? key_name(area.lowKey) : std::to_string(area.minVelocity);
    const std::string high = keys ? key_name(area.highKey) : std::to_string(area.maxVelocity);
    return std::string(keys ? "Keys " : "Velocities ") + range_fault_name(range_fault(area, view)) +
           ": " + (keys ? "Low " : "MinT ") + low + (keys ? ", High " : ", MaxT ") + high;
}

std::array<bool, MapValues> shared_values(const BankMap& map, int index, MapView view) {
    std::array<bool, MapValues> shared{};
    const MapArea& area = map.areas[index];
    const ValueRange own = area_range(area, view);
    for (size_t other = 0; other < map.areas.size(); ++other) {
        if (int(other) == index) continue;
        const MapArea& next = map.areas[other];
        if (view == MapView::Velocities &&
            !ranges_meet(area_range(area, MapView::Keys), area_range(next, MapView::Keys)))
            continue;
        const ValueRange theirs = area_range(next, view);
        for (int v = std::max(own.low, theirs.low); v <= std::min(own.high, theirs.high); ++v)
            shared[v] = true;
    }
    return shared;
}

int map_column(int value) {
    return value / ValuesPerColumn;
}

std::array<MapCell, MapColumns> area_cells(const BankMap& map, int index, MapView view) {
    std::array<MapCell, MapColumns> cells{};
    const ValueRange range = area_range(map.areas[index], view);
    const std::array<bool, MapValues> shared = shared_values(map, index, view);
    for (int v = std::max(range.low, 0); v <= range.high; ++v) {
        const uint8_t half = uint8_t(1 << (v % ValuesPerColumn));
        cells[map_column(v)].covered |= half;
        if (shared[v]) cells[map_column(v)].shared |= half;
    }
    const int orig = map.areas[index].origKey;
    if (view == MapView::Keys && orig < MapValues) cells[map_column(orig)].original = true;
    return cells;
}

std::vector<RulerLabel> ruler_labels(MapView view) {
    std::vector<RulerLabel> labels;
    auto add = [&labels](int value, std::string text) {
        const int column = std::min(map_column(value), MapColumns - int(text.size()));
        labels.push_back({value, column, std::move(text)});
    };
    if (view == MapView::Keys) {
        for (int key = 0; key < MapValues; key += 12) add(key, octave_name(key));
        return labels;
    }
    add(1, "1");
    for (int velocity = 16; velocity < MapValues; velocity += 16)
        add(velocity, std::to_string(velocity));
    add(MapValues - 1, std::to_string(MapValues - 1));
    return labels;
}

bool black_key(int key) {
    constexpr std::string_view blacks = "_#_#__#_#_#_"; // C to B
    return blacks[key % 12] == '#';
}

std::string octave_name(int key) {
    return "C" + std::to_string(key / 12 - 1);
}

std::string key_name(int key) {
    const std::string text = key_text(key);
    return text.substr(text.find_first_not_of(' '));
}

std::string area_voice_label(const MapArea& area) {
    return area.voiceStored ? area.voiceName : "(no voice)";
}

std::string shortened(const std::string& text, size_t width) {
    return text.substr(0, width);
}

} // namespace sonavel
