// The command line reader: which command each command line runs, with what it read from each
// argument, or the refusal it gives and its exit status.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "cmdline/command_line.h"

namespace sonavel {

namespace {

// In Option order.
const char* const optionNames[] = {
    "Condensed",     "Download",       "Listing",    "Port", "DefaultType", "Wide",   "Export",
    "Force",         "MidiConnection", "DeviceList", "Json", "Apply",       "Output", "Diff",
    "Map",           "Build",          "Rate",       "Key",  "Memory",      "Help",   "Version",
    "UnknownLetter", "Operand",
};
static_assert(std::size(optionNames) == size_t(Option::Operand) + 1);

// Each argument as read: the option's name and its value, a file name as itself.
std::string reading(const CommandLine& line) {
    std::string text;
    for (const Argument& argument : line.arguments) {
        if (!text.empty()) text += " ";
        if (argument.option == Option::Operand) {
            text += argument.text;
            continue;
        }
        text += optionNames[size_t(argument.option)];
        if (!argument.value.empty()) text += "=" + argument.value;
    }
    return text;
}

struct ReadCase {
    std::vector<std::string> args;
    Command command;
    const char* read;    // the arguments as reading() shows them, for a line that is not refused
    const char* refusal; // or the refusal
    int status;          // and its exit status
};

const ReadCase readCases[] = {
    // The start-up: DOS-style letters in either case and with "/", values attached; letters it
    // does not know are its own to report.
    {{}, Command::Shell, "", "", 0},
    {{"/c", "-w", "-tB", "-LOUT", "DRUMS"},
     Command::Shell,
     "Condensed Wide DefaultType=B Listing=OUT DRUMS",
     "",
     0},
    {{"-D7", "/d", "-P2a0", "-Mhw:1,0,0", "-M"},
     Command::Shell,
     "Download=7 Download Port=2a0 MidiConnection=hw:1,0,0 MidiConnection",
     "",
     0},
    {{"-Cx", "-Qy", "-0", "-"},
     Command::Shell,
     "Condensed UnknownLetter=y UnknownLetter UnknownLetter",
     "",
     0},
    {{"A.FZB", "B.FZB"}, Command::Shell, "A.FZB B.FZB", "", 0},
    {{"/tmp/x/D.FZF", "/q"}, Command::Shell, "/tmp/x/D.FZF UnknownLetter", "", 0},
    // What ends the start-up wins over it and over the export, in its turn among the rest.
    {{"-M?", "-m?x"}, Command::Shell, "DeviceList=? MidiConnection=?x", "", 0},
    {{"-C", "-LX", "-tz", "/h", "DRUMS.FZB"},
     Command::Shell,
     "Condensed Listing=X DefaultType=z Help DRUMS.FZB",
     "",
     0},
    {{"--version", "-D0"}, Command::Shell, "Version Download=0", "", 0},
    {{"-X", "--help", "D.FZF"}, Command::Shell, "Export Help D.FZF", "", 0},
    // The export, with the start-up's options that -L hands on.
    {{"-X", "D.FZF"}, Command::Export, "Export D.FZF", "", 0},
    {{"/xout", "-Tf", "D"}, Command::Export, "Export=out DefaultType=f D", "", 0},
    {{"D.FZF", "--export=sounds/fz", "--force"},
     Command::Export,
     "D.FZF Export=sounds/fz Force",
     "",
     0},
    {{"-X", "-L", "-C", "-Q", "D.FZF"},
     Command::Export,
     "Export Listing Condensed UnknownLetter D.FZF",
     "",
     0},
    {{"-X", "-D"}, Command::Export, "Export Download", "", 0}, // the export refuses both
    // The text form and the map: values after "=" or as the next argument, taken as they are.
    {{"--json", "D.FZF"}, Command::Json, "Json D.FZF", "", 0},
    {{"D.FZF", "--json=out.json"}, Command::Json, "D.FZF Json=out.json", "", 0},
    {{"--apply", "-", "D.FZF"}, Command::Apply, "Apply=- D.FZF", "", 0},
    {{"D.FZF", "--output", "--diff", "--apply", "doc.json"},
     Command::Apply,
     "D.FZF Output=--diff Apply=doc.json",
     "",
     0},
    {{"--diff", "A", "B"}, Command::Diff, "Diff A B", "", 0},
    {{"BANK.FZB", "--map"}, Command::Map, "BANK.FZB Map", "", 0},
    {{"--map=a=b.svg", "D.FZF"}, Command::Map, "Map=a=b.svg D.FZF", "", 0},
    // The build: the output after --build, the sources as file names, its settings anywhere.
    {{"--build", "OUT.FZF", "a.wav", "kit", "b.sfz"},
     Command::Build,
     "Build=OUT.FZF a.wav kit b.sfz",
     "",
     0},
    {{"--rate", "18", "--build", "K.FZB", "kit", "--key", "C2", "--memory", "4", "--force"},
     Command::Build,
     "Rate=18 Build=K.FZB kit Key=C2 Memory=4 Force",
     "",
     0},
    // Two commands, or one twice; the status is the larger of theirs (--diff's 2).
    {{"-X", "--json", "D"}, Command::Export, "", "-X and --json select two commands; give one", 1},
    {{"--diff", "A", "B", "--map"},
     Command::Diff,
     "",
     "--diff and --map select two commands; give one",
     2},
    {{"--map", "D", "--diff", "A"},
     Command::Map,
     "",
     "--map and --diff select two commands; give one",
     2},
    {{"-Xa", "--export=b", "D"},
     Command::Export,
     "",
     "-Xa and --export=b select one command twice; give it once",
     1},
    {{"--apply", "doc", "D", "--output", "A", "--output", "B"},
     Command::Apply,
     "",
     "--output is given twice; give it once",
     1},
    // Unknown options: any long one, a letter where the start-up does not read it.
    {{"--foo"}, Command::Shell, "", "unknown option --foo", 1},
    {{"-X", "--force=yes", "D"}, Command::Export, "", "unknown option --force=yes", 1},
    {{"--HELP", "--diff", "A", "B"}, Command::Diff, "", "unknown option --HELP", 2},
    {{"--json", "-Q", "D"}, Command::Json, "", "unknown option -Q", 1},
    {{"--apply", "doc", "-", "D"}, Command::Apply, "", "unknown option -", 1},
    // Options that go with another command.
    {{"--force", "D.FZF"}, Command::Shell, "", "--force goes with -X", 1},
    {{"D.FZF", "--output", "NEW"}, Command::Shell, "", "--output goes with --apply", 1},
    {{"--json", "-C", "D"}, Command::Json, "", "-C does not go with --json", 1},
    {{"--map=m.svg", "-Tb", "D"}, Command::Map, "", "-Tb does not go with --map=m.svg", 1},
    {{"-X", "--output", "NEW", "D"}, Command::Export, "", "--output does not go with -X", 1},
    {{"--diff", "A", "B", "-L"}, Command::Diff, "", "-L does not go with --diff", 2},
    {{"--rate", "18", "D.FZF"}, Command::Shell, "", "--rate goes with --build", 1},
    {{"-X", "--key", "C4", "D"}, Command::Export, "", "--key does not go with -X", 1},
    {{"--build", "O.FZF", "a.wav", "-C"}, Command::Build, "", "-C does not go with --build", 1},
    {{"--build", "O.FZF", "--json", "a"},
     Command::Build,
     "",
     "--build and --json select two commands; give one",
     1},
    // Help with a command that has no screen is its usage line.
    {{"--diff", "--help"}, Command::Diff, "", "usage: sonavel --diff A B", 2},
    {{"--json", "-M?", "D"}, Command::Json, "", "usage: sonavel --json[=FILE] DUMP", 1},
    // Values and file names missing, or too many file names.
    {{"--json=", "D"}, Command::Json, "", "usage: sonavel --json[=FILE] DUMP", 1},
    {{"--map=", "D"}, Command::Map, "", "usage: sonavel --map[=FILE.svg] DUMP", 1},
    {{"--apply"}, Command::Apply, "", "usage: sonavel --apply FILE.json DUMP [--output NEW]", 1},
    {{"--apply", "E.FZE", "--output"},
     Command::Apply,
     "",
     "usage: sonavel --apply FILE.json DUMP [--output NEW]",
     1},
    {{"--diff", "A"}, Command::Diff, "", "usage: sonavel --diff A B", 2},
    {{"--json", "A", "B"}, Command::Json, "", "usage: sonavel --json[=FILE] DUMP", 1},
    {{"--map"}, Command::Map, "", "--map needs a dump file", 1},
    {{"--map", "A", "B"}, Command::Map, "", "usage: sonavel --map[=FILE.svg] DUMP", 1},
    {{"-X", "A.FZF", "B.FZF"}, Command::Export, "", "usage: sonavel -X[folder] [--force] DUMP", 1},
    {{"--build", "OUT.FZF"},
     Command::Build,
     "",
     "usage: sonavel --build OUT.FZF|OUT.FZB|OUT.FZV SOURCE... [--rate 36|18|9] [--key NOTE] "
     "[--memory MB] [--force]",
     1},
    {{"--build", "OUT.FZF", "a.wav", "--memory"},
     Command::Build,
     "",
     "usage: sonavel --build OUT.FZF|OUT.FZB|OUT.FZV SOURCE... [--rate 36|18|9] [--key NOTE] "
     "[--memory MB] [--force]",
     1},
};

TEST(CommandLineReader, ChoosesTheCommandOrRefusesNamingWhatIsWrong) {
    for (const ReadCase& c : readCases) {
        const CommandLine line = read_command_line(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(line.command, c.command);
        EXPECT_EQ(line.refusal, c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(line.status, c.status);
        } else {
            EXPECT_EQ(reading(line), c.read);
        }
    }
}

TEST(CommandLineReader, TheTypeIsTheLastKnownLetterAndValuesAreTheLastGiven) {
    const CommandLine line = read_command_line({"-Tv", "-Tq", "-X", "-LA", "-LB", "D"});
    EXPECT_STREQ(line.input_type(), ".FZV");
    EXPECT_EQ(line.value(Option::Listing), "B");
    EXPECT_EQ(line.value(Option::Export), "");
    EXPECT_TRUE(line.given(Option::Export));
    EXPECT_FALSE(line.given(Option::Force));
    EXPECT_STREQ(read_command_line({"D"}).input_type(), ".FZP");
    EXPECT_EQ(read_command_line({"D"}).operands, std::vector<std::string>{"D"});
}

} // namespace

} // namespace sonavel
