// The bank map screen ("k" at a bank page) through the real program in batch mode: its rows as the
// screen log shows them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/dump_maker.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

const std::string Demo = std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF";

// Bank 1 layers three areas: 1 and 2 share keys 45-50 (45 and 50 fill half a column each) and
// velocities 64-80; area 3 lies beside them with its original key outside its one key. Bank 2 has
// 25 areas of five keys each, the last playing a voice the dump does not hold. Bank 3 is a drum kit
// whose voice names differ only in their last two letters. Bank 4 holds bytes no sampler writes: a
// low key above its high key, keys beyond G9, velocities reversed or 0, and an area count of 70.
const char* const Layers = R"(kind full
banks 4
voices 8
bank 1 bankName="LAYERS" areaCount=3 voiceIndex=0,1,0
bank 1 lowKey=0,45,81 highKey=50,80,81 origKey=30,60,100 minT=1,64,1 maxT=80,127,127
bank 2 bankName="MANY" areaCount=25
bank 2 voiceIndex=0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,0,1,9
bank 2 lowKey=0,5,10,15,20,25,30,35,40,45,50,55,60,65,70,75,80,85,90,95,100,105,110,115,120
bank 2 highKey=4,9,14,19,24,29,34,39,44,49,54,59,64,69,74,79,84,89,94,99,104,109,114,119,124
bank 2 origKey=2,7,12,17,22,27,32,37,42,47,52,57,62,67,72,77,82,87,92,97,102,107,112,117,122
bank 2 minT=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1
bank 2 maxT=127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127,127
bank 3 bankName="DRUMS" areaCount=6 voiceIndex=2,3,4,5,6,7
bank 3 lowKey=36,37,38,39,40,41 highKey=36,37,38,39,40,41 origKey=36,37,38,39,40,41
bank 3 minT=1,1,1,1,1,1 maxT=127,127,127,127,127,127
bank 4 bankName="DAMAGED" areaCount=70
bank 4 lowKey=60,200,0,0 highKey=48,210,255,127 origKey=60,60,60,60 minT=1,1,100,0 maxT=127,127,50,127
voice 1 voiceName="SOFT PAD"
voice 2 voiceName="BRIGHT SAW"
voice 3 voiceName="TR808 KICK 1"
voice 4 voiceName="TR808 KICK 2"
voice 5 voiceName="TR808 SNR 01"
voice 6 voiceName="TR808 SNR 02"
voice 7 voiceName="TR808 HAT CL"
voice 8 voiceName="TR808 HAT OP"
)";

std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    lines.resize(25);
    return lines;
}

// The screen rows from..to (inclusive) after the script's first `after` items.
std::vector<std::string> rows_after(const ProgramResult& result, size_t after, int from, int to) {
    EXPECT_LT(after, result.screens.size());
    if (after >= result.screens.size()) return {};
    const auto lines = lines_of(result.screens[after]);
    return {lines.begin() + from, lines.begin() + to + 1};
}

size_t items_in(const std::string& script) {
    std::istringstream in(script);
    size_t count = 0;
    for (std::string item; in >> item;) ++count;
    return count;
}

struct MapCase {
    const char* name;
    bool demo; // the demo dump, else Layers
    const char* script;
    int from, to; // screen rows checked after the script
    std::vector<std::string> rows;
    bool monochrome = false;
};

const std::string Ruler = "1-3 of 3        "
                          "▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐";

const MapCase mapCases[] = {
    {"the demo's piano split",
     true,
     "b 1 Enter k",
     0,
     5,
     {"═════════════════════════ Bank #1: GRAND SPLIT - Keys ══════════════════════════",
      "Area Voice      C-1   C0    C1    C2    C3    C4    C5    C6    C7    C8    C9", Ruler,
      "01 PIANO LOW    ██████████████████♦█████",
      "02 PIANO MID                            ██████♦█████",
      "03 PIANO HIGH                                       ██████♦█████████████████████"}},
    {"the demo's strings over bass: areas 2 and 3 share their keys",
     true,
     "b 2 Enter k Down Down",
     3,
     6,
     {"01 BASS FINGER  ████████████████████♦███",
      "02 STRINGS                              ▒▒▒▒▒▒♦▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
      "03 PIANO MID                            ▒▒▒▒▒▒♦▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒", ""}},
    {"the demo's piano layer only shares the strings' hard velocities",
     true,
     "b 2 Enter k Down Down v",
     0,
     5,
     {"════════════════════════ Bank #2: STR+BASS - Velocities ════════════════════════",
      "Area Voice      1       16      32      48      64      80      96      112  127",
      "1-3 of 3        ┬───────┬───────┬───────┬───────┬───────┬───────┬───────┬──────┬",
      "01 BASS FINGER  ▐███████████████████████████████████████████████████████████████",
      "02 STRINGS      ▐█████████████████████████████████████████████████▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
      "03 PIANO MID                                                      ▒▒▒▒▒▒▒▒▒▒▒▒▒▒"}},
    {"half columns, shared keys and an original key outside its area",
     false,
     "b 1 Enter k",
     3,
     6,
     {"01 SOFT PAD     ███████████████♦██████▒▒▒▒",
      "02 BRIGHT SAW                         ▒▒▒▒████♦█████████▌",
      "03 SOFT PAD                                             ▐         ♦", ""}},
    {"shared velocities of areas that share keys, and the details of the highlighted area",
     false,
     "b 1 Enter k v",
     3,
     5,
     {"01 SOFT PAD     ▐███████████████████████████████▒▒▒▒▒▒▒▒▒",
      "02 BRIGHT SAW                                   ▒▒▒▒▒▒▒▒▒███████████████████████",
      "03 SOFT PAD     ▐███████████████████████████████████████████████████████████████"}},
    {"the second page of 25 areas, the last with a voice the dump lacks",
     false,
     "b 2 Enter k PgDn Down Down Down Down",
     1,
     8,
     {"Area Voice      C-1   C0    C1    C2    C3    C4    C5    C6    C7    C8    C9",
      "21-25 of 25     ▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐",
      "21 SOFT PAD                                                       █♦▌",
      "22 BRIGHT SAW                                                       ▐♦█",
      "23 SOFT PAD                                                            █♦▌",
      "24 BRIGHT SAW                                                            ▐♦█",
      "25 (no voice)                                                               █♦▌", ""}},
    {"paging back, and Up from a page's first area onto the page before",
     false,
     "b 2 Enter k PgDn PgUp PgDn Up",
     2,
     3,
     {"1-20 of 25      ▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐",
      "01 SOFT PAD     █♦▌"}},
    {"the details of an area whose voice is not stored",
     false,
     "b 2 Enter k PgDn Down Down Down Down",
     23,
     23,
     {"Area 25  Low  C09  Orig  D09  High  E09  Voice 10 not stored"}},
    {"the details of the area Up reached",
     false,
     "b 2 Enter k PgDn PgUp PgDn Up",
     23,
     23,
     {"Area 20  Low  B06  Orig #C07  High #D07  Voice 02 BRIGHT SAW"}},
    {"an edit from the map moves the highlighted area's bar at once",
     true,
     "b 1 Enter k Down m a l Enter 5 4 Enter",
     3,
     5,
     {"01 PIANO LOW    ██████████████████♦█████",
      "02 PIANO MID                               ███♦█████",
      "03 PIANO HIGH                                       ██████♦█████████████████████"}},
    {"voice names that differ only in their last letters tell the drum rows apart",
     false,
     "b 3 Enter k",
     3,
     8,
     {"01 TR808 KICK 1                   ♦", "02 TR808 KICK 2                   ♦",
      "03 TR808 SNR 01                    ♦", "04 TR808 SNR 02                    ♦",
      "05 TR808 HAT CL                     ♦", "06 TR808 HAT OP                     ♦"}},
    {"key ranges reversed or beyond G9 are named in their rows; an area count of 70 shows 64",
     false,
     "b 4 Enter k",
     2,
     6,
     {"1-20 of 64      ▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐",
      "01 SOFT PAD     Keys reversed: Low C04, High C03",
      "02 SOFT PAD     Keys damaged: Low ?200, High ?210",
      "03 SOFT PAD     ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒♦▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒",
      "04 SOFT PAD     ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒♦▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"}},
    {"the details name a reversed range, and the rule below names the damaged area count",
     false,
     "b 4 Enter k",
     23,
     24,
     {"Area 01  Low  C04  Orig  C04  High  C03  reversed  Voice 01 SOFT PAD",
      "═════════════════ The area count 70 is damaged: 64 areas shown ═════════════════"}},
    {"the details name keys beyond G9 that the bar is cut at",
     false,
     "b 4 Enter k Down Down",
     23,
     23,
     {"Area 03  Low  C-1  Orig  C04  High ?255  damaged  Voice 01 SOFT PAD"}},
    {"velocities reversed are named in their row",
     false,
     "b 4 Enter k v",
     5,
     6,
     {"03 SOFT PAD     Velocities reversed: MinT 100, MaxT 50",
      "04 SOFT PAD     ▒███████████████████████████████████████████████████████████████"}},
    {"the details name velocity 0, which no sampler writes",
     false,
     "b 4 Enter k v Down Down Down",
     23,
     23,
     {"Area 04  MinT 000  MaxT 127  damaged  Keys  C-1 to  G09  Voice 01 SOFT PAD"}},
    {"in monochrome a mark shows the highlighted area",
     false,
     "b 1 Enter k Down",
     3,
     5,
     {"01 SOFT PAD     ███████████████♦██████▒▒▒▒",
      "02►BRIGHT SAW                         ▒▒▒▒████♦█████████▌",
      "03 SOFT PAD                                             ▐         ♦"},
     true},
};

TEST(BankMapScreen, ShowsTheBanksSplitsAsBars) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump(Layers, folder.file("LAYERS.FZF")), "");
    for (const MapCase& c : mapCases) {
        const ProgramResult result =
            folder.run({c.demo ? Demo : folder.file("LAYERS.FZF")}, c.script,
                       c.monochrome ? std::vector<std::string>{"SONAVEL_VIDEO_MODE=7"}
                                    : std::vector<std::string>{});
        EXPECT_EQ(rows_after(result, items_in(c.script), c.from, c.to), c.rows) << c.name;
    }
}

// Esc leaves the map for the bank page as it was, with the edit made from the map.
TEST(BankMapScreen, EscReturnsToTheBankPageWithTheEdit) {
    ProgramFolder folder;
    const std::string script = "b 1 Enter k Down m a l Enter 5 4 Enter Esc Esc";
    const ProgramResult result = folder.run({Demo}, script + " Esc y y");
    const auto page = rows_after(result, items_in(script), 0, 4);
    EXPECT_EQ(page,
              (std::vector<std::string>{
                  "Bank #1: Name: GRAND SPLIT",
                  "  Area V#     Voice       Low Orig High  MaxT MinT  Vol  MidiCh  OutputCh",
                  "   01  01  PIANO LOW      C-1  C02  B02   127  001  127    01    *_______",
                  "   02  02  PIANO MID     #F03  C04  B04   127  001  127    01    *_______",
                  "   03  03  PIANO HIGH     C05  C06  G09   127  001  119    01    *_______"}));
    EXPECT_EQ(result.status, 0) << result.err;
}

} // namespace

} // namespace sonavel
