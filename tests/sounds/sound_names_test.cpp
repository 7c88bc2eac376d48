// Notes and names as the sources spell them: note names against MIDI's numbering (middle C, C4,
// is 60; A4 is 69), the notes in file names, and names cut and changed to the sampler's set.
#include <gtest/gtest.h>

#include "sounds/note_names.h"
#include "sounds/sampler_name.h"

namespace sonavel {

namespace {

TEST(SoundNames, NotesAreMidisNumbers) {
    const struct {
        const char* text;
        int note; // -1: none
    } keys[] = {
        {"C4", 60},  {"c4", 60},  {"A4", 69},  {"C-1", 0},  {"G9", 127}, {"G#9", -1}, {"Cb-1", -1},
        {"F#2", 42}, {"Bb2", 46}, {"bb2", 46}, {"B2", 47},  {"60", 60},  {"0", 0},    {"128", -1},
        {"H4", -1},  {"C10", -1}, {"C", -1},   {"C4x", -1}, {"", -1},
    };
    for (const auto& k : keys) EXPECT_EQ(note_of_key(k.text).value_or(-1), k.note) << k.text;
    const struct {
        const char* stem;
        int note;
    } names[] = {
        {"Kick C2", 36}, {"piano_A#3_soft", 58}, {"Snare", -1},
        {"Tom 3", -1},   {"A2 to C3", 48},       {"Bass.E1", 28},
    };
    for (const auto& n : names) EXPECT_EQ(note_in_name(n.stem).value_or(-1), n.note) << n.stem;
}

TEST(SoundNames, NamesAreTwelveCharactersOfTheSamplersSet) {
    const struct {
        const char* text;
        const char* name;
        bool shortened, changed;
    } cases[] = {
        {"Kick C2", "KICK C2", false, false},
        {"String Ensemble 2", "STRING ENSEM", true, false},
        {"Caf\xC3\xA9 {1}", "CAF_ _1_", false, true}, // an accented letter is one character
        {"Pad      x", "PAD      X", false, false},
        {"Twelve long ", "TWELVE LONG", false, false},
    };
    for (const auto& c : cases) {
        const SamplerName name = sampler_name(c.text);
        EXPECT_EQ(name.name, c.name) << c.text;
        EXPECT_EQ(name.shortened, c.shortened) << c.text;
        EXPECT_EQ(name.changed, c.changed) << c.text;
    }
}

} // namespace

} // namespace sonavel
