#include "cmdline/option_table.h"

#include <cctype>
#include <iterator>

namespace sonavel {

namespace {

constexpr Commands Export = command_bit(Command::Export);
constexpr Commands Json = command_bit(Command::Json);
constexpr Commands Apply = command_bit(Command::Apply);
constexpr Commands Diff = command_bit(Command::Diff);
constexpr Commands Map = command_bit(Command::Map);
constexpr Commands Put = command_bit(Command::Put);
constexpr Commands Delete = command_bit(Command::Delete);
constexpr Commands Rename = command_bit(Command::Rename);
constexpr Commands Extract = command_bit(Command::Extract);
constexpr Commands Format = command_bit(Command::Format);
constexpr Commands Convert = command_bit(Command::Convert);
constexpr Commands Build = command_bit(Command::Build);
constexpr Commands StartUp = StartUpCommands;
constexpr Commands Download = command_bit(Command::Download);
constexpr Commands Upload = command_bit(Command::Upload);
constexpr Commands MidiTest = command_bit(Command::MidiTest);
constexpr Commands Transfers = Download | Upload;

constexpr ValueChoice typeLetters[] = {
    {'b', ".FZB"}, {'e', ".FZE"}, {'f', ".FZF"}, {'p', ".FZP"}, {'v', ".FZV"},
};

constexpr std::span<const ValueChoice> NoChoices;

using enum ValueForm;
using enum Role;

constexpr OptionRow rows[] = {
    {Option::Condensed, "-C", None, false, nullptr, NoChoices, Modifies, StartUp,
     "\n  -C -- condensed mode; summarizes full, parameter, and bank data;"},
    {Option::Download, "-D", Attached, true, nullptr, NoChoices, Modifies, StartUp | Download,
     "\n  -D  -- downloads parameters from FZ/MIDI link rather than an input file.\n"
     "  -Dn  -- downloads parameters from FZ/MIDI link using MIDI channel n."},
    {Option::Listing, "-L", Attached, true, nullptr, NoChoices, Modifies, StartUp,
     "\n  -L -- prints listing to file (``*.FZL'');\n"
     "  -Lfilename -- prints listing to filename;"},
    {Option::Port, "-P", Attached, false, nullptr, NoChoices, Modifies, StartUp,
     "\n  -Pxxxx -- sets MIDI port address (hex);"},
    // The DOS program's usage text leaves out -Tp.
    {Option::DefaultType, "-T", Attached, false, nullptr, typeLetters, Modifies, StartUp,
     "\n  -Tb -- sets default extension to .fzb;\n"
     "  -Te -- sets default extension to .fze;\n"
     "  -Tf -- sets default extension to .fzf;\n"
     "  -Tv -- sets default extension to .fzv;"},
    {Option::Wide, "-W", None, false, nullptr, NoChoices, Modifies, StartUp,
     "\n  -W  -- switches from 80 column to wide mode;"},
    {Option::Export, "-X", Attached, true, nullptr, NoChoices, Selects, Export,
     "\n  -X -- exports the samples as WAV files and SFZ instruments into ``*-samples'';\n"
     "  -Xfolder -- exports them into folder;"},
    {Option::Export, "--export", AfterEquals, true, nullptr, NoChoices, Selects, Export,
     "  --export[=folder] -- the same as -X and -Xfolder;"},
    {Option::Force, "--force", None, false, nullptr, NoChoices, Modifies,
     Export | Put | Rename | Extract | Format | Convert | Build,
     "  --force -- lets the export, the build and the disk commands replace what has the name;"},
    {Option::MidiConnection, "-M", Attached, false, nullptr, NoChoices, Modifies,
     StartUp | Transfers | MidiTest,
     "\n  -Mconnection -- sets the MIDI connection: hw:1,0,0, a device path,\n"
     "                  tcp:HOST:PORT or sim:SETUP (without -M: SONAVEL_MIDI);"},
    {Option::DeviceList, "-M", Attached, false, "?", NoChoices, Ends, StartUp,
     "  -M? -- lists the MIDI devices."},
    {Option::MidiGap, "--midi-gap", NextArgument, false, nullptr, NoChoices, Modifies,
     StartUp | Transfers, "  --midi-gap ms -- waits ms after each message has left the interface;"},
    {Option::MidiTest, "--midi-test", None, false, nullptr, NoChoices, Selects, MidiTest,
     "  --midi-test -- tests a loop-back cable on the MIDI connection."},
    // The DOS program's -D lines stand as they were: what w adds is told here.
    {Option::Upload, "-U", Attached, true, nullptr, NoChoices, Selects, Upload,
     "\n  -Dw, -Dwn -- downloads the sample blocks too, without asking;\n"
     "  --output file.fzf with -D[w][n] -- downloads into file.fzf without the screen;\n"
     "  -U, -Uw file -- uploads file (with its sample blocks for w) without the screen."},
    {Option::Json, "--json", AfterEquals, true, nullptr, NoChoices, Selects, Json,
     "\n  --json[=FILE] DUMP -- writes the dump's parameters as JSON (to FILE);"},
    {Option::Apply, "--apply", NextArgument, false, nullptr, NoChoices, Selects, Apply,
     "  --apply FILE.json DUMP [--output NEW] -- writes them back into DUMP (or NEW);"},
    {Option::Output, "--output", NextArgument, false, nullptr, NoChoices, Modifies,
     Apply | Download, nullptr},
    {Option::Diff, "--diff", None, false, nullptr, NoChoices, Selects, Diff,
     "  --diff A B -- lists the parameters that differ between two dumps."},
    {Option::Map, "--map", AfterEquals, true, nullptr, NoChoices, Selects, Map,
     "\n  --map -- writes the bank maps to an SVG file (``*.svg'') and ends;\n"
     "  --map=filename.svg -- writes them to filename.svg."},
    {Option::Put, "--put", None, false, nullptr, NoChoices, Selects, Put,
     "\n  --put DISK.IMG FILE[:NAME]... -- puts dump files on a disk image;"},
    {Option::DiskName, "--disk-name", EqualsOrNext, false, nullptr, NoChoices, Modifies, Put,
     "  --disk-name NAME -- names the disk that --put makes;"},
    {Option::Delete, "--delete", None, false, nullptr, NoChoices, Selects, Delete,
     "  --delete DISK.IMG:NAME -- deletes a file of a disk image;"},
    {Option::Rename, "--rename", None, false, nullptr, NoChoices, Selects, Rename,
     "  --rename DISK.IMG:NAME NEW -- renames a file of a disk image;"},
    {Option::Extract, "--extract", None, false, nullptr, NoChoices, Selects, Extract,
     "  --extract DISK.IMG:NAME [OUT] -- writes a file of a disk image as a dump file;"},
    {Option::Format, "--format", None, false, nullptr, NoChoices, Selects, Format,
     "  --format DISK.IMG [NAME] -- writes an empty disk image;"},
    {Option::Convert, "--convert", None, false, nullptr, NoChoices, Selects, Convert,
     "  --convert A B -- turns a raw disk image into HFE and back."},
    {Option::Build, "--build", NextArgument, false, nullptr, NoChoices, Selects, Build,
     "\n  --build OUT SOURCE... -- builds a full, bank or voice dump (OUT.FZF, OUT.FZB,\n"
     "                          OUT.FZV, DISK.IMG:NAME) from audio files, folders and SFZ files;"},
    {Option::Rate, "--rate", NextArgument, false, nullptr, NoChoices, Modifies, Build,
     "  --rate 36|18|9 -- the sampling rate of the built voices, in kHz;"},
    {Option::Key, "--key", NextArgument, false, nullptr, NoChoices, Modifies, Build,
     "  --key NOTE -- the key of a sound without its own (default C4);"},
    {Option::Memory, "--memory", NextArgument, false, nullptr, NoChoices, Modifies, Build,
     "  --memory MB -- the sampler's wave memory (default 2)."},
    // The usage text does not list the ways to ask for it, nor --version.
    {Option::Help, "-?", None, false, nullptr, NoChoices, Ends, StartUp, nullptr},
    {Option::Help, "-H", None, false, nullptr, NoChoices, Ends, StartUp, nullptr},
    {Option::Help, "--help", None, false, nullptr, NoChoices, Ends, StartUp, nullptr},
    {Option::Version, "--version", None, false, nullptr, NoChoices, Ends, StartUp, nullptr},
};

// In Command order. The start-up's refusals name the commands an option goes with, never its own.
constexpr CommandRow commands[] = {
    {Command::Shell, nullptr, 0, -1, nullptr, nullptr, 1},
    {Command::Export, "-X", 0, 1, "-X[folder] [--force] DUMP", nullptr, 1},
    {Command::Json, "--json", 1, 1, "--json[=FILE] DUMP", nullptr, 1},
    {Command::Apply, "--apply", 1, 1, "--apply FILE.json DUMP [--output NEW]", nullptr, 1},
    {Command::Diff, "--diff", 2, 2, "--diff A B", nullptr, 2},
    {Command::Map, "--map", 1, 1, "--map[=FILE.svg] DUMP", "--map needs a dump file", 1},
    {Command::Put, "--put", 2, -1, "--put DISK.IMG FILE[:NAME]... [--disk-name NAME] [--force]",
     nullptr, 1},
    {Command::Delete, "--delete", 1, -1, "--delete DISK.IMG:NAME|:N...", nullptr, 1},
    {Command::Rename, "--rename", 2, 2, "--rename DISK.IMG:NAME|:N NEW [--force]", nullptr, 1},
    {Command::Extract, "--extract", 1, 2, "--extract DISK.IMG:NAME|:N [OUT] [--force]", nullptr, 1},
    {Command::Format, "--format", 1, 2, "--format DISK.IMG|DISK.HFE [NAME] [--force]", nullptr, 1},
    {Command::Convert, "--convert", 2, 2, "--convert A B [--force]", nullptr, 1},
    {Command::Download,
     "-D --output",
     0,
     0,
     "-D[w][n] --output FILE.FZF",
     nullptr,
     1,
     {Option::Download, Option::Output}},
    {Command::Upload, "-U", 1, 1, "-U[w] FILE", "-U needs a dump file", 1},
    {Command::MidiTest, "--midi-test", 0, 0, "-Mconnection --midi-test", nullptr, 1},
    {Command::Build, "--build", 1, -1,
     "--build OUT.FZF|OUT.FZB|OUT.FZV|DISK.IMG:NAME SOURCE... [--rate 36|18|9] [--key NOTE] "
     "[--memory MB] [--force]",
     nullptr, 1},
};

constexpr bool in_command_order() {
    for (unsigned i = 0; i < std::size(commands); ++i)
        if (unsigned(commands[i].command) != i) return false;
    return true;
}
static_assert(in_command_order());

} // namespace

std::span<const OptionRow> option_rows() {
    return rows;
}

const CommandRow& command_row(Command command) {
    return commands[unsigned(command)];
}

std::span<const CommandRow> command_rows() {
    return commands;
}

std::string usage_text() {
    std::string text = "\nSonavel Argument Parameters:\n";
    for (const OptionRow& row : rows)
        if (row.usage) text += std::string(row.usage) + "\n";
    return text;
}

const char* input_type_of_letter(char letter) {
    for (const ValueChoice& type : typeLetters)
        if (letter && tolower(static_cast<unsigned char>(letter)) == type.letter)
            return type.meaning;
    return nullptr;
}

} // namespace sonavel
