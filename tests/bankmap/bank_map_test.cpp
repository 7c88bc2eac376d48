// The bank map's geometry on damaged bytes that no sampler writes: keys beyond 127, a low key above
// the high key, a voice number past the stored voices.
#include <gtest/gtest.h>

#include "bankmap/bank_map.h"

namespace sonavel {

namespace {

BankMap map_of(std::vector<MapArea> areas) {
    return {1, "DAMAGED", std::move(areas)};
}

TEST(BankMap, RangesBeyondTheKeyboardAreCutAndEmptyRangesCoverNothing) {
    const BankMap map = map_of({
        {1, 1, true, "A", 120, 200, 255, 0, 255}, // keys 120-127, velocities 0-127
        {2, 1, true, "B", 90, 60, 80, 9, 3},      // low above high: no keys, no velocities
        {3, 9, false, "", 126, 127, 127, 1, 127},
    });
    EXPECT_EQ(area_range(map.areas[0], MapView::Keys).low, 120);
    EXPECT_EQ(area_range(map.areas[0], MapView::Keys).high, 127);
    EXPECT_EQ(area_range(map.areas[0], MapView::Velocities).high, 127);
    EXPECT_TRUE(area_range(map.areas[1], MapView::Keys).empty());

    const auto first = area_cells(map, 0, MapView::Keys);
    for (int column = 60; column < MapColumns; ++column) EXPECT_EQ(first[column].covered, 3);
    EXPECT_FALSE(first[MapColumns - 1].original) << "original key 200 lies off the keyboard";
    EXPECT_EQ(first[63].shared, 3) << "keys 126 and 127 are area 3's too";
    EXPECT_EQ(first[62].shared, 0);

    for (MapView view : {MapView::Keys, MapView::Velocities})
        for (const MapCell& cell : area_cells(map, 1, view)) {
            EXPECT_EQ(cell.covered, 0);
            EXPECT_EQ(cell.shared, 0);
        }
    EXPECT_TRUE(area_cells(map, 1, MapView::Keys)[30].original) << "key 60, outside its range";
    EXPECT_EQ(area_voice_label(map.areas[2]), "(no voice)");
}

// The edges of what a sampler writes: keys 0-127, velocities 1-127, a low end at most the high.
TEST(BankMap, RangeFaultsAreTheValuesNoSamplerWrites) {
    const struct {
        int low, high;
        MapView view;
        RangeFault fault;
    } cases[] = {
        {0, 127, MapView::Keys, RangeFault::None},
        {60, 60, MapView::Keys, RangeFault::None},
        {61, 60, MapView::Keys, RangeFault::Reversed},
        {0, 128, MapView::Keys, RangeFault::Damaged},
        {200, 100, MapView::Keys, RangeFault::Damaged},
        {1, 127, MapView::Velocities, RangeFault::None},
        {0, 127, MapView::Velocities, RangeFault::Damaged},
        {1, 128, MapView::Velocities, RangeFault::Damaged},
        {100, 50, MapView::Velocities, RangeFault::Reversed},
    };
    for (const auto& c : cases) {
        const bool keys = c.view == MapView::Keys;
        MapArea area{1, 1, true, "A", 0, 60, 127, 1, 127};
        (keys ? area.lowKey : area.minVelocity) = c.low;
        (keys ? area.highKey : area.maxVelocity) = c.high;
        EXPECT_EQ(range_fault(area, c.view), c.fault)
            << (keys ? "keys " : "velocities ") << c.low << "-" << c.high;
    }
    BankMap map = map_of({});
    map.recordedAreas = 64;
    EXPECT_FALSE(area_count_damaged(map));
    map.recordedAreas = 65;
    EXPECT_TRUE(area_count_damaged(map));
}

// The values of the first area's range that the second covers as well; each area given as its
// low key, high key, lowest and highest velocity.
std::vector<int> shared_with_second(const int (&first)[4], const int (&second)[4], MapView view) {
    const auto area = [](int number, const int(&range)[4]) {
        return MapArea{number, 1, true, "A", range[0], range[0], range[1], range[2], range[3]};
    };
    const std::array<bool, MapValues> shared =
        shared_values(map_of({area(1, first), area(2, second)}), 0, view);
    std::vector<int> values;
    for (int v = 0; v < MapValues; ++v)
        if (shared[v]) values.push_back(v);
    return values;
}

// Ranges that meet at one value share it, from either side and at the keyboard's ends; ranges
// side by side share nothing. Velocities are shared only where the keys meet too.
TEST(BankMap, RangesThatMeetAtOneValueShareIt) {
    using enum MapView;
    const struct {
        const char* name;
        int first[4], second[4]; // lowKey, highKey, minT, maxT
        MapView view;
        std::vector<int> shared;
    } cases[] = {
        {"keys meet at the first's high key", {40, 60, 1, 127}, {60, 80, 1, 127}, Keys, {60}},
        {"keys meet at the first's low key", {40, 60, 1, 127}, {20, 40, 1, 127}, Keys, {40}},
        {"keys side by side", {40, 60, 1, 127}, {61, 80, 1, 127}, Keys, {}},
        {"one key each, the same", {60, 60, 1, 127}, {60, 60, 1, 127}, Keys, {60}},
        {"at the lowest key", {0, 0, 1, 127}, {0, 10, 1, 127}, Keys, {0}},
        {"at the highest key", {100, 127, 1, 127}, {127, 127, 1, 127}, Keys, {127}},
        {"one inside the other", {40, 60, 1, 127}, {45, 47, 1, 127}, Keys, {45, 46, 47}},
        {"velocities meet at one, keys at one",
         {40, 60, 1, 100},
         {60, 80, 100, 127},
         Velocities,
         {100}},
        {"velocities meet at one, keys at the other end",
         {60, 80, 1, 100},
         {40, 60, 100, 127},
         Velocities,
         {100}},
        {"velocities meet, keys side by side", {40, 59, 1, 100}, {60, 80, 1, 127}, Velocities, {}},
        {"velocities side by side", {40, 60, 1, 99}, {40, 60, 100, 127}, Velocities, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shared_with_second(c.first, c.second, c.view), c.shared);
    }
}

TEST(BankMap, RulerLabelsStayInsideTheColumns) {
    const auto keys = ruler_labels(MapView::Keys);
    ASSERT_EQ(keys.size(), 11u);
    EXPECT_EQ(keys.front().text, "C-1");
    EXPECT_EQ(keys.back().text, "C9");
    EXPECT_EQ(keys.back().column, 60);
    const auto velocities = ruler_labels(MapView::Velocities);
    EXPECT_EQ(velocities.back().text, "127");
    EXPECT_EQ(velocities.back().column, MapColumns - 3);
}

} // namespace

} // namespace sonavel
