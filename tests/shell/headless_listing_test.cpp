// sonavel -L without the emulated PC: the machine never starts (batch mode would log its screen at
// the end, a terminal would be taken over), unless the run needs keys.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/dump_maker.h"
#include "core/parameter_image.h"
#include "disk/disk_fixtures.h"
#include "shell/program_run.h"
#include "terminal/tmux_session.h"

namespace sonavel {

namespace {

const std::string Examples = std::string(SONAVEL_SOURCE_DIR) + "/examples/";

void copy_examples(const std::string& folder) {
    for (const char* name : {"DEMO.FZF", "BANK.FZB"})
        std::filesystem::copy_file(Examples + name, folder + "/" + name);
}

TEST(ListingWithoutScreen, WritesTheListingWithoutStartingTheMachine) {
    const struct {
        std::vector<std::string> args;
        const char* keys;
        const char* listing; // written, or null
        bool machine;        // the PC ran: its screen was logged
    } cases[] = {
        {{"-L", "DEMO.FZF"}, "", "DEMO.fzl", false},
        {{"-c", "-W", "-Tb", "-LOUT", "BANK"}, "", "OUT.fzl", false},
        {{"-LDEMO.FZF", "DEMO.FZF"}, "", nullptr, false}, // refused: the listing would overwrite
        // Runs that wait for keys start the machine.
        {{"-L", "MISSING.FZF"}, "Space Esc", nullptr, true},
        {{"-X", "-L", "DEMO.FZF"}, "Space", "DEMO.fzl", true},
    };
    for (const auto& c : cases) {
        ProgramFolder folder;
        copy_examples(folder.path());
        ProgramResult result = folder.run(c.args, c.keys);
        EXPECT_EQ(!result.screens.empty(), c.machine) << c.args[0] << "\n" << result.err;
        if (c.listing) {
            EXPECT_NE(folder.read(c.listing).find("\nEnd of Listing"), std::string::npos)
                << c.listing;
        }
    }
}

TEST(ListingWithoutScreen, InATerminalTheTextStaysOnTheScreen) {
    if (!TmuxSession::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession session;
    copy_examples(session.folder());
    session.start(SONAVEL_BIN " -L DEMO.FZF");
    ASSERT_TRUE(session.wait_for_exit("0")) << session.screen();
    // Nothing took over the terminal: the lines batch mode prints stay above the shell's.
    for (const char* line :
         {"Input file: DEMO.FZF", "Reading (5 blocks)....", "Full Dump Parameters: 3 Banks"})
        EXPECT_NE(session.screen().find(line), std::string::npos) << line << session.screen();
    EXPECT_EQ(session.modes("before"), session.modes("after"));
    EXPECT_TRUE(std::filesystem::exists(session.folder() + "/DEMO.fzl"));
}

// What the screen shows of a load in a notice box, -L writes on standard error with the same
// numbers, with or without the screen, and ends with status 0; the listing's heading says when the
// counts were inferred.
TEST(ListingWithoutScreen, TellsTheLoadsNoticesOnStandardError) {
    std::vector<uint8_t> stale = headless_copy(example_bytes("BANK.FZB"), true);
    // A record left over from a deleted voice, in the slot after the three voices the areas play.
    memcpy(stale.data() + ImageBlockSize + 3 * VoiceRecordSize + 0xB2, "OLD VOICE   ", NameLength);
    std::vector<uint8_t> cutBy3, cutBy1;
    ASSERT_EQ(make_dump("kind bank\nvoices 3\npcm 5\ntruncate 4096", &cutBy3), "");
    ASSERT_EQ(make_dump("kind bank\nvoices 3\npcm 5\ntruncate 6144", &cutBy1), "");
    const std::string counted = "This is a Bank File: 3 Voices.";
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        std::vector<std::string> notice; // its lines; none for a dump that loads without one
        std::string heading;
    } cases[] = {
        {"cut in its sample blocks",
         cutBy3,
         {"3 sample blocks are missing at the end of the input file."},
         counted},
        {"one sample block short",
         cutBy1,
         {"1 sample block is missing at the end of the input file."},
         counted},
        {"without counters, a stale record in the last voice block",
         stale,
         {"The input file has no counters.", "Counts inferred from its records: 3 voices."},
         "This is a Bank File: 3 Voices (inferred, no counters)."},
        {"whole, with its header", example_bytes("BANK.FZB"), {}, counted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        write_bytes(folder.file("IN.FZB"), c.bytes);
        std::string line, box;
        for (const std::string& part : c.notice) {
            line += (line.empty() ? "sonavel: " : " ") + part;
            box += " " + part + " \n";
        }
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"-L", "IN.FZB"}, {"-P330", "-L", "IN.FZB"}}) {
            SCOPED_TRACE(args[0]);
            const ProgramResult listing = folder.run(args);
            EXPECT_EQ(listing.status, 0) << listing.err;
            const std::string told = c.notice.empty() ? "sonavel:" : line + "\n";
            EXPECT_EQ(listing.err.find(told) != std::string::npos, !c.notice.empty())
                << listing.err;
            EXPECT_NE(folder.read("IN.fzl").find("\n" + c.heading + "\n"), std::string::npos);
            std::filesystem::remove(folder.file("IN.fzl"));
        }
        const ProgramResult screen =
            folder.run({"IN.FZB"}, c.notice.empty() ? "Space Esc y" : "Space Space Esc y");
        EXPECT_EQ(screen.status, 0) << screen.err;
        // Batch mode copies each box to standard error.
        if (c.notice.empty()) {
            EXPECT_EQ(screen.err.find(" \n Press any PC key. "), std::string::npos) << screen.err;
        } else {
            EXPECT_NE(screen.err.find(box + " Press any PC key. "), std::string::npos)
                << screen.err;
        }
        EXPECT_TRUE(screen.shown(c.heading));
    }
}

} // namespace

} // namespace sonavel
