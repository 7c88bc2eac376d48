// The bank map in a real terminal: its glyphs and colours, the highlight following the mouse
// pointer, the picture in monochrome and in a locale without its glyphs, and Esc back to the bank
// page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/program_run.h"
#include "terminal/tmux_session.h"

namespace sonavel {

namespace {

const std::string demo = std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF";
const std::string stringsRow =
    "02 STRINGS                              ▒▒▒▒▒▒♦▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒";

// Opens the map of the demo's second bank and waits until its row of area 2 is as given.
void open_second_bank_map(TmuxSession& session, const std::string& environment,
                          const std::string& secondRow) {
    std::filesystem::copy_file(demo, session.folder() + "/DEMO.FZF");
    session.start(SONAVEL_BIN " DEMO.FZF", environment);
    ASSERT_TRUE(session.wait_for("Effect Data:")) << session.screen();
    session.type("b2");
    session.keys("Enter");
    ASSERT_TRUE(session.wait_for("Bank #2: Name: STR+BASS")) << session.screen();
    session.type("k");
    ASSERT_TRUE(session.wait_for(secondRow)) << session.screen();
}

TEST(BankMapWalk, SharedKeysStandOutAndThePointerPicksAnArea) {
    if (!TmuxSession::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession session;
    open_second_bank_map(session, "", stringsRow);

    // A shared key in light red, a key of area 1 alone in the text's yellow, both on blue.
    PaneCells cells = session.cells();
    ASSERT_GE(cells.size(), 25u);
    const PaneCell shared = cells[4][41], alone = cells[3][20];
    EXPECT_EQ(shared.glyph, U'▒');
    EXPECT_EQ(shared.foreground, 91);
    EXPECT_EQ(shared.background, 44);
    EXPECT_EQ(alone.foreground, 93);
    EXPECT_EQ(alone.background, 44);
    EXPECT_EQ(session.row(3).substr(0, 3), "01 ") << "colour shows the highlight: no mark";

    session.move_pointer(30, 5);
    EXPECT_TRUE(session.wait_for("Area 03  Low  C03  Orig  C04  High  G09  Voice 02 PIANO MID"))
        << session.screen();
    session.keys("Escape");
    EXPECT_TRUE(session.wait_for("   03  02  PIANO MID")) << session.screen();
    session.keys("Escape");
    ASSERT_TRUE(session.wait_for(" Leaving Sonavel ")) << session.screen();
    session.type("y");
    EXPECT_TRUE(session.wait_for_exit("0")) << session.screen();
}

// Without colour a mark before the name shows the highlighted area, and follows it; where the
// locale has no block glyphs, ASCII keeps the ruler's octaves, the bars ("[" and "]" for half
// columns), the shared keys and the original key apart.
TEST(BankMapWalk, MonochromeMarksTheHighlightAndTheCLocaleDrawsInAscii) {
    if (!TmuxSession::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    const std::string asciiRuler =
        "1-3 of 3        +-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+---";
    const std::string asciiStrings =
        "02 STRINGS                              ######*#################################";
    const struct {
        const char* environment;
        std::vector<std::string> rows; // rows 2 to 5 with area 1 highlighted
        const char* markedSecond;      // the start of row 4 once area 2 is highlighted
    } cases[] = {
        {"NO_COLOR=1",
         {"1-3 of 3        "
          "▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐▐▐▌▌█▐",
          "01►BASS FINGER  ████████████████████♦███", stringsRow,
          "03 PIANO MID                            ▒▒▒▒▒▒♦▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒"},
         "02►STRINGS"},
        {"LANG=C",
         {asciiRuler, "01 BASS FINGER  ====================*===", asciiStrings,
          "03 PIANO MID                            ######*#################################"},
         "02 STRINGS"},
        {"LANG=C NO_COLOR=1",
         {asciiRuler, "01>BASS FINGER  ====================*===", asciiStrings,
          "03 PIANO MID                            ######*#################################"},
         "02>STRINGS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        TmuxSession session;
        open_second_bank_map(session, c.environment, c.rows[2]);
        std::vector<std::string> rows;
        for (int y = 2; y <= 5; ++y) rows.push_back(session.row(y));
        EXPECT_EQ(rows, c.rows);
        session.keys("Down");
        EXPECT_TRUE(session.wait_for("Area 02  Low  C03")) << session.screen();
        EXPECT_EQ(session.row(4).substr(0, std::string(c.markedSecond).size()), c.markedSecond);
        session.type("v");
        EXPECT_TRUE(session.wait_for(" Bank #2: STR+BASS - Velocities ")) << session.screen();
        if (std::string(c.environment).find("LANG=C") != std::string::npos) {
            EXPECT_EQ(session.row(2), "1-3 of 3        +-------+-------+-------+-------+-------+"
                                      "-------+-------+------+")
                << "the velocity ruler in ASCII too";
        }
    }
}

} // namespace

} // namespace sonavel
