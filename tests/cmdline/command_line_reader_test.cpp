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
    "Condensed", "Download",      "Listing", "Port",           "DefaultType",
    "Wide",      "Export",        "Force",   "MidiConnection", "DeviceList",
    "Json",      "Apply",         "Output",  "Diff",           "Map",
    "Put",       "DiskName",      "Delete",  "Rename",         "Extract",
    "Format",    "Convert",       "Build",   "Rate",           "Key",
    "Memory",    "Help",          "Version", "Upload",         "MidiGap",
    "MidiTest",  "UnknownLetter", "Operand",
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
    // The transfers without the screen: -D and --output select the download together.
    {{"-Dw3", "--output", "B.FZF", "-Msim:X", "--midi-gap", "2"},
     Command::Download,
     "Download=w3 Output=B.FZF MidiConnection=sim:X MidiGap=2",
     "",
     0},
    {{"-Uw", "B.FZF"}, Command::Upload, "Upload=w B.FZF", "", 0},
    {{"-Mhw:1,0,0", "--midi-test"}, Command::MidiTest, "MidiConnection=hw:1,0,0 MidiTest", "", 0},
    {{"-D", "--midi-gap", "2"}, Command::Shell, "Download MidiGap=2", "", 0},
    {{"-D", "--output", "X", "-L"}, Command::Download, "", "-L does not go with -D --output", 1},
    {{"-D", "--output", "X", "D.FZF"},
     Command::Download,
     "",
     "usage: sonavel -D[w][n] --output FILE.FZF",
     1},
    {{"-U", "D", "-D"}, Command::Upload, "", "-D does not go with -U", 1},
    {{"-U"}, Command::Upload, "", "-U needs a dump file", 1},
    {{"--midi-test", "--midi-gap", "2"},
     Command::MidiTest,
     "",
     "--midi-gap does not go with --midi-test",
     1},
    {{"-U", "D", "--midi-test"},
     Command::Upload,
     "",
     "-U and --midi-test select two commands; give one",
     1},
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
    // The disk commands: --force with all but --delete, --disk-name with --put in either spelling
    // (its value taken as it is), file names in any number where the command takes them.
    {{"--put", "D.IMG", "A.FZV", "B.FZB:BANK 1", "--disk-name", "STRINGS", "--force"},
     Command::Put,
     "Put D.IMG A.FZV B.FZB:BANK 1 DiskName=STRINGS Force",
     "",
     0},
    {{"N.HFE", "--disk-name=a=b", "A.FZV", "--put"},
     Command::Put,
     "N.HFE DiskName=a=b A.FZV Put",
     "",
     0},
    {{"--put", "D.IMG", "--disk-name", "--force", "A.FZV"},
     Command::Put,
     "Put D.IMG DiskName=--force A.FZV",
     "",
     0},
    {{"--delete", "D.IMG:1", "D.IMG:VOICE", "/tmp/x/E.HFE:2"},
     Command::Delete,
     "Delete D.IMG:1 D.IMG:VOICE /tmp/x/E.HFE:2",
     "",
     0},
    {{"--rename", "D.IMG:A", "B", "--force"}, Command::Rename, "Rename D.IMG:A B Force", "", 0},
    {{"--extract", "D.IMG:1"}, Command::Extract, "Extract D.IMG:1", "", 0},
    {{"--force", "--extract", "D.IMG:1", "OUT"},
     Command::Extract,
     "Force Extract D.IMG:1 OUT",
     "",
     0},
    {{"--format", "F.HFE", "NAME"}, Command::Format, "Format F.HFE NAME", "", 0},
    {{"--convert", "A.IMG", "B.HFE", "--force"},
     Command::Convert,
     "Convert A.IMG B.HFE Force",
     "",
     0},
    // Disk commands with others, or with what goes with others.
    {{"--put", "D.IMG", "A.FZV", "-X"},
     Command::Put,
     "",
     "--put and -X select two commands; give one",
     1},
    {{"-X", "--put", "D.IMG", "A.FZV"},
     Command::Export,
     "",
     "-X and --put select two commands; give one",
     1},
    // Disk commands and transfers.
    {{"--put", "D.IMG", "A.FZV", "-U", "B.FZF"},
     Command::Put,
     "",
     "--put and -U select two commands; give one",
     1},
    {{"--convert", "A.IMG", "B.HFE", "--midi-gap", "2"},
     Command::Convert,
     "",
     "--midi-gap does not go with --convert",
     1},
    {{"-D", "--output", "X.FZF", "--force"},
     Command::Download,
     "",
     "--force does not go with -D --output",
     1},
    {{"--diff", "A", "B", "--convert"},
     Command::Diff,
     "",
     "--diff and --convert select two commands; give one",
     2},
    {{"--rename", "D.IMG:1", "--convert", "A", "B"},
     Command::Rename,
     "",
     "--rename and --convert select two commands; give one",
     1},
    {{"--delete", "D.IMG:1", "--delete", "D.IMG:2"},
     Command::Delete,
     "",
     "--delete and --delete select one command twice; give it once",
     1},
    {{"--delete", "D.IMG:1", "--force"},
     Command::Delete,
     "",
     "--force does not go with --delete",
     1},
    {{"--format", "F.IMG", "--disk-name", "N"},
     Command::Format,
     "",
     "--disk-name does not go with --format",
     1},
    {{"--disk-name", "N", "D.IMG"}, Command::Shell, "", "--disk-name goes with --put", 1},
    {{"--extract", "D.IMG:1", "-L"}, Command::Extract, "", "-L does not go with --extract", 1},
    {{"--convert", "A.IMG", "-Q", "B.HFE"}, Command::Convert, "", "unknown option -Q", 1},
    {{"--put", "D.IMG", "A", "--disk-name=a", "--disk-name", "b"},
     Command::Put,
     "",
     "--disk-name is given twice; give it once",
     1},
    {{"--format", "F.IMG", "--version"},
     Command::Format,
     "",
     "usage: sonavel --format DISK.IMG|DISK.HFE [NAME] [--force]",
     1},
    // Disk commands short of a value or of file names, or given too many.
    {{"--put", "D.IMG"},
     Command::Put,
     "",
     "usage: sonavel --put DISK.IMG FILE[:NAME]... [--disk-name NAME] [--force]",
     1},
    {{"--put", "D.IMG", "A.FZV", "--disk-name"},
     Command::Put,
     "",
     "usage: sonavel --put DISK.IMG FILE[:NAME]... [--disk-name NAME] [--force]",
     1},
    {{"--put", "D.IMG", "A.FZV", "--disk-name="},
     Command::Put,
     "",
     "usage: sonavel --put DISK.IMG FILE[:NAME]... [--disk-name NAME] [--force]",
     1},
    {{"--delete"}, Command::Delete, "", "usage: sonavel --delete DISK.IMG:NAME|:N...", 1},
    {{"--rename", "D.IMG:1"},
     Command::Rename,
     "",
     "usage: sonavel --rename DISK.IMG:NAME|:N NEW [--force]",
     1},
    {{"--rename", "D.IMG:1", "A", "B"},
     Command::Rename,
     "",
     "usage: sonavel --rename DISK.IMG:NAME|:N NEW [--force]",
     1},
    {{"--extract"},
     Command::Extract,
     "",
     "usage: sonavel --extract DISK.IMG:NAME|:N [OUT] [--force]",
     1},
    {{"--extract", "D.IMG:1", "OUT", "MORE"},
     Command::Extract,
     "",
     "usage: sonavel --extract DISK.IMG:NAME|:N [OUT] [--force]",
     1},
    {{"--format"},
     Command::Format,
     "",
     "usage: sonavel --format DISK.IMG|DISK.HFE [NAME] [--force]",
     1},
    {{"--format", "F.IMG", "NAME", "MORE"},
     Command::Format,
     "",
     "usage: sonavel --format DISK.IMG|DISK.HFE [NAME] [--force]",
     1},
    {{"--convert", "A.IMG"}, Command::Convert, "", "usage: sonavel --convert A B [--force]", 1},
    {{"--convert", "A", "B", "C"},
     Command::Convert,
     "",
     "usage: sonavel --convert A B [--force]",
     1},
    {{"--build", "OUT.FZF"},
     Command::Build,
     "",
     "usage: sonavel --build OUT.FZF|OUT.FZB|OUT.FZV|DISK.IMG:NAME SOURCE... [--rate 36|18|9] "
     "[--key NOTE] [--memory MB] [--force]",
     1},
    {{"--build", "OUT.FZF", "a.wav", "--memory"},
     Command::Build,
     "",
     "usage: sonavel --build OUT.FZF|OUT.FZB|OUT.FZV|DISK.IMG:NAME SOURCE... [--rate 36|18|9] "
     "[--key NOTE] [--memory MB] [--force]",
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
