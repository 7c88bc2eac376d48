// The outer and display loops through the program: what the dump kind decides, and the listing
// file.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/dump_maker.h"
#include "shell/program_run.h"

namespace {

TEST(MainLoop, AnUnknownDumpKindEndsTheListingAtOnce) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind 7\n", folder.file("ODD.FZP")), "");
    ProgramResult result = folder.run({"-L", "ODD.FZP"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(folder.read("ODD.fzl"),
              "Sonavel Version 1.0.\n\nInput file: ODD.FZP\nOutput file: ODD.FZL\n"
              "\nEnd of Listing");
}

TEST(MainLoop, AListingFileThatCannotBeOpenedIsFatal) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind effect\n", folder.file("FX.FZE")), "");
    ProgramResult result = folder.run({"-Lno/such/folder/OUT", "FX.FZE"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("\nUnable to open the listing file."), std::string::npos)
        << result.out;
}

TEST(MainLoop, WithoutArgumentsTheSettingsMenuChoosesTypeAndFile) {
    ProgramFolder folder;
    ASSERT_EQ(
        write_dump("kind bank\nvoices 1\nbank 1 bankName=\"ONE\"\n", folder.file("BANK1.FZB")), "");
    // The type menu's Bank File, then Read from File with a name without '.'.
    ProgramResult result = folder.run(
        {}, "Down Down Down Enter Down Down Enter Down Enter \"BANK1\" Enter Space Esc y");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.shown(" Default Type: .FZB"));
    EXPECT_NE(result.out.find("\nInput file: BANK1.FZB\n"), std::string::npos) << result.out;
    EXPECT_TRUE(result.shown("Bank #1: Name: ONE"));
}

// A listing that cannot be written in full (here to a full disk) is reported: fatal from the
// command line, a message from the prompt, after which the screen is shown again.
TEST(MainLoop, AListingThatCannotBeWrittenIsReported) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind effect\neffect bendRange=12\n", folder.file("FX.FZE")), "");
    std::filesystem::create_symlink("/dev/full", folder.file("FULL.TXT"));
    ProgramResult fromCommandLine = folder.run({"-LFULL.TXT", "FX.FZE"});
    EXPECT_EQ(fromCommandLine.status, 1);
    EXPECT_NE(fromCommandLine.out.find("\nUnable to write the listing file."), std::string::npos)
        << fromCommandLine.out;

    ProgramResult fromPrompt = folder.run({"FX.FZE"}, "l \"FULL.TXT\" Enter x Esc y");
    EXPECT_EQ(fromPrompt.status, 0) << fromPrompt.err;
    EXPECT_NE(fromPrompt.err.find(" Unable to write the listing file. \n Press any PC key. "),
              std::string::npos)
        << fromPrompt.err;
    // The screens before the last three items (x, which closes the message, Esc and y), then the
    // one at the end.
    const std::vector<std::string>& screens = fromPrompt.screens;
    ASSERT_GE(screens.size(), 4u);
    EXPECT_NE(screens[screens.size() - 4].find(" Unable to write the listing file. "),
              std::string::npos);
    EXPECT_NE(screens[screens.size() - 3].find("Effect Data:"), std::string::npos);
}

// A listing file named like the input file would overwrite the dump: it is refused as a file that
// cannot be opened, from the command line and from the prompt.
TEST(MainLoop, AListingNeverOverwritesTheInputFile) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump("kind effect\neffect bendRange=12\n", folder.file("FX.FZE")), "");
    const std::string dump = folder.read("FX.FZE");
    ProgramResult fromCommandLine = folder.run({"-LFX.FZE", "fx.fze"});
    EXPECT_EQ(fromCommandLine.status, 1);
    EXPECT_NE(fromCommandLine.out.find("\nUnable to open the listing file."), std::string::npos)
        << fromCommandLine.out;
    ProgramResult fromPrompt = folder.run({"FX.FZE"}, "l \"./FX.FZE\" Enter x Esc y");
    EXPECT_EQ(fromPrompt.status, 0) << fromPrompt.err;
    EXPECT_NE(fromPrompt.err.find(" Unable to open the listing file. \n Press any PC key. "),
              std::string::npos)
        << fromPrompt.err;
    EXPECT_EQ(folder.read("FX.FZE"), dump);
}

// The default type the settings menu shows after a dump of each kind was loaded (the program
// started with -Tf): effect dumps leave it as it was.
struct KindType {
    const char* description;
    const char* keysToPrompt; // from the start to the first prompt
    const char* shownType;
};

const KindType kindTypes[] = {
    {"kind full\nbanks 1\nvoices 1\n", "", ".FZP"},
    {"kind bank\nvoices 1\n", "Space", ".FZB"},
    {"kind voice\n", "Space", ".FZV"},
    {"kind effect\n", "", ".FZF"},
};

TEST(MainLoop, TheDumpKindSetsTheDefaultTypeForTheNextInput) {
    for (const KindType& c : kindTypes) {
        ProgramFolder folder;
        ASSERT_EQ(write_dump(c.description, folder.file("IN.DMP")), "");
        ProgramResult result =
            folder.run({"-Tf", "IN.DMP"}, std::string(c.keysToPrompt) + " r y Esc");
        EXPECT_EQ(result.status, 0) << c.description << result.err;
        EXPECT_TRUE(result.shown(std::string("Default Type: ") + c.shownType)) << c.description;
    }
}

} // namespace
