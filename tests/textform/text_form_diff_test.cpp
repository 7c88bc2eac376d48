// The differences between two dumps' parameter blocks: values that differ, and the values that only
// one of the two dumps has, on either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "textform/made_dump.h"
#include "textform/text_form_diff.h"

namespace sonavel {

namespace {

using Dump = MadeDump;

std::vector<std::string> diff(const Dump& a, const Dump& b) {
    return diff_lines(a.image, a.layout, b.image, b.layout);
}

// "label: x -> y" as "label: y -> x".
std::string swapped(const std::string& line) {
    const size_t colon = line.find(": "), arrow = line.rfind(" -> ");
    return line.substr(0, colon + 2) + line.substr(arrow + 4) + " -> " +
           line.substr(colon + 2, arrow - colon - 2);
}

std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

const char* const OneVoice = "kind bank\nvoices 1\nvoice 1 voiceName=\"FIRST\" attack=5\n";
const char* const TwoVoices = "kind bank\nvoices 2\nvoice 1 voiceName=\"FIRST\" attack=5\n"
                              "voice 2 voiceName=\"SECOND\" attack=-3\n";

TEST(TextFormDiff, ValuesOfEitherSideAloneAreListed) {
    const struct {
        const char* name;
        const char* a;
        const char* b;
        std::vector<std::string> lines; // all of them when whole, else some of them
        bool whole;
    } cases[] = {
        {"the same dump", OneVoice, OneVoice, {}, true},
        {"one value",
         OneVoice,
         "kind bank\nvoices 1\nvoice 1 voiceName=\"FIRST\" attack=-3\n",
         {"voice 1 attack: 5 -> -3"},
         true},
        {"a byte no field covers",
         OneVoice,
         "kind bank\nvoices 1\nvoice 1 voiceName=\"FIRST\" attack=5\nbytes 1224 17\n",
         {"voice 1 byte 200: 0 -> 17"},
         true},
        {"a voice only in the second",
         OneVoice,
         TwoVoices,
         {"header voiceCount: 1 -> 2", "voice 2 name: (none) -> \"SECOND      \"",
          "voice 2 attack: (none) -> -3", "voice 2 loop 8 end: (none) -> 0"},
         false},
        {"a voice only in the first",
         TwoVoices,
         OneVoice,
         {"header voiceCount: 2 -> 1", "voice 2 name: \"SECOND      \" -> (none)",
          "voice 2 attack: -3 -> (none)", "voice 2 loop 8 end: 0 -> (none)"},
         false},
        {"an effect only in the second",
         "kind bank\nvoices 1\n",
         "kind full\nbanks 1\nvoices 1\neffect bendRange=-2\n",
         {"effect bendRange: (none) -> -2", "effect aftertouch dcfQOffset: (none) -> 0"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Dump a(c.a), b(c.b);
        const std::vector<std::string> lines = diff(a, b);
        if (c.whole) {
            EXPECT_EQ(lines, c.lines);
        } else {
            for (const std::string& line : c.lines)
                EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }
        // Seen from the other side, every line has its sides swapped.
        std::vector<std::string> mirrored;
        for (const std::string& line : diff(b, a)) mirrored.push_back(swapped(line));
        EXPECT_EQ(sorted(mirrored), sorted(lines));
    }
}

} // namespace

} // namespace sonavel
