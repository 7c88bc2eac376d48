// A disk image in a real terminal: the file menu in the program's menu style, a bank file chosen
// from it, its pages with their heading, Esc back and out.
#include <gtest/gtest.h>

#include <string>

#include "disk/disk_fixtures.h"
#include "terminal/tmux_session.h"

namespace sonavel {

namespace {

TEST(DiskWalk, TheFileMenuOpensABankFileAndEscLeaves) {
    if (!TmuxSession::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession session;
    write_bytes(session.folder() + "/DISK.IMG",
                make_disk_image("EXAMPLES", example_disk_files(false), HeadConvention::HeadFirst));
    session.start(SONAVEL_BIN " DISK.IMG");
    // The menu's frame with its close box and title, one item a file in directory order.
    ASSERT_TRUE(
        session.wait_for_all({"■────── Disk EXAMPLES ───────┐", "│DEMO          Full       122│",
                              "│BANK          Bank        29│", "│EFFECT        Effect       1│",
                              "└────────────────────────────┘"}))
        << session.screen();
    // The highlight moves as in every menu of the program.
    const PaneSpot demo = find_on_screen(session.screen(), "DEMO          Full");
    const PaneSpot bank = find_on_screen(session.screen(), "BANK          Bank");
    ASSERT_GE(demo.row, 0);
    const auto highlight = [&](PaneSpot spot) {
        const PaneCell cell = session.cells()[size_t(spot.row)][size_t(spot.column)];
        return std::make_pair(cell.background, cell.reverse);
    };
    const auto chosen = highlight(demo), other = highlight(bank);
    EXPECT_NE(chosen, other);
    session.keys("Down");
    ASSERT_TRUE(TmuxSession::poll_until([&] { return highlight(bank) == chosen; }))
        << session.screen();
    EXPECT_EQ(highlight(demo), other);

    session.keys("Enter");
    ASSERT_TRUE(session.wait_for_all(
        {"Input file: DISK.IMG", "This is a Bank File: 3 Voices.", " Press any PC key. "}))
        << session.screen();
    session.keys("Space");
    ASSERT_TRUE(session.wait_for("Bank #1: Name: ORGAN+PERC")) << session.screen();
    session.keys("Escape");
    ASSERT_TRUE(session.wait_for(" Leaving Sonavel ")) << session.screen();
    session.type("y");
    EXPECT_TRUE(session.wait_for_exit("0")) << session.screen();
}

} // namespace

} // namespace sonavel
