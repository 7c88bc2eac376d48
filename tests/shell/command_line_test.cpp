// The command line through the real program in batch mode: each option's effect, its warning and
// the exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/dump_maker.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

const std::string Fixtures = std::string(SONAVEL_SOURCE_DIR) + "/tests/shell/fixtures/";

// A folder with the bank dump DRUMS.FZB, also inside a folder whose name has a dot.
void add_bank_dump(const ProgramFolder& folder) {
    std::string description = read_file_text(Fixtures + "bank_2_voices.txt");
    std::filesystem::create_directory(folder.file("v1.2"));
    ASSERT_EQ(write_dump(description, folder.file("DRUMS.FZB")), "");
    ASSERT_EQ(write_dump(description, folder.file("v1.2/DRUMS.FZB")), "");
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct OptionCase {
    std::vector<std::string> args;
    std::string keys;
    int status;
    std::string output;      // a text the program writes to standard output ("" for none)
    std::string listingFile; // a file that must exist afterwards ("" for none)
    std::string listingText; // a text in that file
    std::string screen;      // a text one of the screens shows ("" for none)
};

const OptionCase optionCases[] = {
    // Condensed mode from either spelling; the type letter in either case.
    {{"/c", "-L", "DRUMS.FZB"}, "", 0, "", "DRUMS.fzl", "[[BRIEF]]", ""},
    {{"-C", "-L", "DRUMS.FZB"}, "", 0, "", "DRUMS.fzl", "[[BRIEF]]", ""},
    {{"-tB", "-L", "DRUMS"}, "", 0, "", "DRUMS.fzl", "Input file: DRUMS.FZB", ""},
    {{"-TB", "-Tq", "-L", "DRUMS"},
     "Space",
     0,
     "\nIllegal -t option ignored.\n\n\n\n",
     "DRUMS.fzl",
     "Input file: DRUMS.FZB",
     ""},
    // Wide mode keeps a loop on one line.
    {{"-W", "-L", "DRUMS.FZB"}, "", 0, "", "DRUMS.fzl", "(27..944 ms)   Cross: 0100", ""},
    // MIDI channels: out of range ends the program, a good one shows in the status window.
    {{"-D0"}, "", 1, "Illegal MIDI channel 0 specified.", "", "", ""},
    {{"-D17"}, "", 1, "Illegal MIDI channel 17 specified.", "", "", ""},
    {{"-Dx"}, "", 1, "Illegal MIDI channel 0 specified.", "", "", ""},
    {{"-D16", "DRUMS.FZB"},
     "Space Space Esc y",
     0,
     "\nCannot specify both an input file and the P option.\n\nThe P option was ignored.\n\n\n\n",
     "",
     "",
     "cw  16"},
    {{"-D7", "-D", "DRUMS.FZB"}, "Space Space Esc y", 0, "", "", "", "cw  01"},
    // The port, shown in the input settings panel.
    {{"-P300"}, "Esc", 0, "", "", "", "MIDI Port:    0300"},
    {{"-P2a0x"}, "Esc", 0, "", "", "", "MIDI Port:    02A0"},
    {{"-P"},
     "Space Esc",
     0,
     "\nIllegal MIDI port address option value.\n",
     "",
     "",
     "MIDI Port:    0330"},
    {{"-Pzz"},
     "Space Esc",
     0,
     "\nIllegal MIDI port address option value.\n",
     "",
     "",
     "MIDI Port:    0330"},
    // Listing file names.
    {{"-LOUT", "DRUMS.FZB"},
     "",
     0,
     "Output file: OUT.FZL\n",
     "OUT.fzl",
     "Output file: OUT.FZL\n",
     ""},
    {{"-LOUT.TXT", "DRUMS.FZB"}, "", 0, "", "OUT.TXT", "This is a Bank File", ""},
    {{"-L", "DRUMS.FZB"}, "", 0, "", "DRUMS.fzl", "End of Listing", ""},
    {{"-L", "v1.2/DRUMS.FZB"}, "", 0, "", "v1.2/DRUMS.fzl", "Input file: V1.2/DRUMS.FZB", ""},
    {{"-Lv1.2/OUT", "-tb", "v1.2/DRUMS"},
     "",
     0,
     "",
     "v1.2/OUT.fzl",
     "Input file: V1.2/DRUMS.FZB",
     ""},
    // The last input name counts.
    {{"OTHER.FZB", "DRUMS.FZB", "-L"},
     "Space",
     0,
     "\nIllegal second input file supplied: DRUMS.FZB.\n\n\n",
     "DRUMS.fzl",
     "Input file: DRUMS.FZB",
     ""},
    // The message gap takes its value from the next argument.
    {{"--midi-gap", "5", "-L", "DRUMS.FZB"}, "", 0, "", "DRUMS.fzl", "Input file: DRUMS.FZB", ""},
    {{"--midi-gap", "x"},
     "Space Esc",
     0,
     "\nIllegal MIDI gap option value.\n",
     "",
     "",
     " Input Options "},
    // Options that are only reported.
    {{"-Q"}, "Space Esc", 0, "\nIllegal option Q ignored.\n\n\n", "", "", " Input Options "},
    {{"-0"}, "Space Esc", 0, "\nNull option ignored.\n\n\n\n", "", "", " Input Options "},
    {{"--version", "-D0"}, "", 0, "Sonavel Version 1.0.\n", "", "", ""},
};

TEST(CommandLine, OptionsTakeEffectOrAreReported) {
    for (const OptionCase& c : optionCases) {
        ProgramFolder folder;
        add_bank_dump(folder);
        ProgramResult result = folder.run(c.args, c.keys);
        std::string name = testing::PrintToString(c.args);
        EXPECT_EQ(result.status, c.status) << name << "\n" << result.out << result.err;
        if (!c.output.empty()) {
            EXPECT_NE(result.out.find(c.output), std::string::npos) << name << "\n" << result.out;
        }
        if (!c.listingFile.empty()) {
            EXPECT_NE(folder.read(c.listingFile).find(c.listingText), std::string::npos) << name;
        }
        if (!c.screen.empty()) {
            EXPECT_TRUE(result.shown(c.screen)) << name;
        }
    }
}

TEST(CommandLine, SecondInputNameIsReportedOnce) {
    ProgramFolder folder;
    add_bank_dump(folder);
    ProgramResult result = folder.run({"A.FZB", "B.FZB", "DRUMS.FZB", "-L"}, "Space Space");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(occurrences(result.out, "Illegal second input file supplied: A.FZB."), 0u);
    EXPECT_EQ(occurrences(result.out, "Illegal second input file supplied: B.FZB."), 1u);
    EXPECT_EQ(occurrences(result.out, "Illegal second input file supplied: DRUMS.FZB."), 1u);
    EXPECT_TRUE(folder.exists("DRUMS.fzl"));
}

TEST(CommandLine, AbsolutePathIsAnInputNameNotAnOption) {
    ProgramFolder folder;
    add_bank_dump(folder);
    ProgramResult result = folder.run({"-L", folder.file("DRUMS.FZB")});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(folder.read("DRUMS.fzl").find("This is a Bank File"), std::string::npos);
}

const char* const UsageText =
    "\nSonavel Argument Parameters:\n"
    "\n  -C -- condensed mode; summarizes full, parameter, and bank data;\n"
    "\n  -D  -- downloads parameters from FZ/MIDI link rather than an input file.\n"
    "  -Dn  -- downloads parameters from FZ/MIDI link using MIDI channel n.\n"
    "\n  -L -- prints listing to file (``*.FZL'');\n"
    "  -Lfilename -- prints listing to filename;\n"
    "\n  -Pxxxx -- sets MIDI port address (hex);\n"
    "\n  -Tb -- sets default extension to .fzb;\n"
    "  -Te -- sets default extension to .fze;\n"
    "  -Tf -- sets default extension to .fzf;\n"
    "  -Tv -- sets default extension to .fzv;\n"
    "\n  -W  -- switches from 80 column to wide mode;\n";

TEST(CommandLine, HelpIgnoresTheOtherOptionsAndEndsWithZero) {
    for (const char* help : {"-?", "-H", "/h", "--help"}) {
        ProgramFolder folder;
        add_bank_dump(folder);
        ProgramResult result = folder.run({"-C", "-LX", "-tz", help, "DRUMS.FZB"}, "Space");
        EXPECT_EQ(result.status, 0) << help;
        EXPECT_EQ(result.out.find("Input file"), std::string::npos) << help;
        size_t usage = result.out.find(UsageText);
        ASSERT_NE(usage, std::string::npos) << help << "\n" << result.out;
        EXPECT_NE(result.out.find("  -Mconnection", usage), std::string::npos) << help;
        EXPECT_FALSE(folder.exists("X.fzl")) << help;
    }
}

// A command line that is refused says what is wrong on standard error, and nothing runs: no PC,
// no export, listing or map.
TEST(CommandLine, ARefusalNamesWhatIsWrongAndNothingRuns) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"-X", "--json", "DRUMS.FZB"},
         1,
         "sonavel: -X and --json select two commands; give one\n"},
        {{"--diff", "DRUMS.FZB", "DRUMS.FZB", "--map"},
         2,
         "sonavel: --diff and --map select two commands; give one\n"},
        {{"-L", "--bogus", "DRUMS.FZB"}, 1, "sonavel: unknown option --bogus\n"},
        {{"--force", "-L", "DRUMS.FZB"}, 1, "sonavel: --force goes with -X\n"},
        {{"--map", "-L", "DRUMS.FZB"}, 1, "sonavel: -L does not go with --map\n"},
    };
    for (const auto& c : cases) {
        ProgramFolder folder;
        add_bank_dump(folder);
        const ProgramResult result = folder.run(c.args);
        const std::string name = testing::PrintToString(c.args);
        EXPECT_EQ(result.status, c.status) << name;
        EXPECT_EQ(result.err, c.err) << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_TRUE(result.screens.empty()) << name;
        for (const char* made : {"DRUMS.fzl", "DRUMS.svg", "DRUMS-samples"})
            EXPECT_FALSE(folder.exists(made)) << name << " " << made;
    }
}

// The start-up writes the title line only above a message of its own; otherwise the outer loop's
// is the only one, on the screen and in a copy of its output.
TEST(CommandLine, TheTitleLineIsWrittenOnce) {
    const struct {
        std::vector<std::string> args;
        const char* keys;
    } runs[] = {
        {{"--version"}, ""},
        {{"-L", "DRUMS.FZB"}, ""},          // without the screen
        {{"-P300", "-L", "DRUMS.FZB"}, ""}, // on the screen
        {{"DRUMS.FZB"}, "Esc y"},
        {{"-D0"}, ""}, // above the start-up's message
    };
    for (const auto& run : runs) {
        ProgramFolder folder;
        add_bank_dump(folder);
        const ProgramResult result = folder.run(run.args, run.keys);
        EXPECT_EQ(occurrences(result.out, "Sonavel Version 1.0."), 1u)
            << testing::PrintToString(run.args) << "\n"
            << result.out;
    }
    ProgramFolder folder;
    EXPECT_EQ(folder.run({"--version"}).out, "Sonavel Version 1.0.\n");
}

} // namespace

} // namespace sonavel
