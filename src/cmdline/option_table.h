// Every option of the program in one table: how it is spelled, whether it takes a value and how,
// the command it selects or the commands it goes with, and its lines in the usage text. The
// commands have a table of their own: the file names each takes, its usage line and its exit
// status when it is refused.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace sonavel {

// What a command line runs. Shell is the DOS-style start-up (the screen, or the listing without
// it), which runs when no option selects another command.
enum class Command : uint8_t {
    Shell,
    Export,
    Json,
    Apply,
    Diff,
    Map,
    Put,
    Delete,
    Rename,
    Extract,
    Format,
    Convert,
    Download, // the one without the screen, which -D and --output select together
    Upload,
    MidiTest,
    Build,
};

// A set of commands, one bit each.
using Commands = uint16_t;
constexpr Commands command_bit(Command command) {
    return Commands(1u << unsigned(command));
}
// The commands that take the start-up's options: the export hands them on to the start-up when
// -L asks for the listing after it.
constexpr Commands StartUpCommands = command_bit(Command::Shell) | command_bit(Command::Export);

// The meaning of an option; several spellings may share one (-?, -H, --help).
enum class Option : uint8_t {
    Condensed,
    Download,
    Listing,
    Port,
    DefaultType,
    Wide,
    Export,
    Force,
    MidiConnection,
    DeviceList,
    Json,
    Apply,
    Output,
    Diff,
    Map,
    Put,
    DiskName,
    Delete,
    Rename,
    Extract,
    Format,
    Convert,
    Build,
    Rate,
    Key,
    Memory,
    Help,
    Version,
    Upload,
    MidiGap,
    MidiTest,
    UnknownLetter, // a DOS-style letter that no row holds: the start-up reports it
    Operand,       // not an option: a file name
};

// How an option takes its value.
enum class ValueForm : uint8_t {
    None,         // -C, --force (a DOS-style letter passes over what follows it)
    Attached,     // -Lname, -Pxxxx: the rest of the argument, which may be empty
    AfterEquals,  // --map=FILE.svg, or --map alone
    NextArgument, // --output NEW
    EqualsOrNext, // --disk-name=NAME or --disk-name NAME
};

// What an option does to the command line.
enum class Role : uint8_t {
    Selects,  // chooses the command to run
    Modifies, // a setting of the commands it goes with
    Ends,     // the start-up shows a text and ends: wins over the start-up and the export
};

// A value that an option takes from a short list, and what it stands for (-Tb: .FZB).
struct ValueChoice {
    char letter;
    const char* meaning;
};

struct OptionRow {
    Option option;
    // "-C" is a DOS-style letter: also /C, either case, the value attached. "--json" is a long
    // option, spelled only so.
    const char* spelling;
    ValueForm value;
    bool valueOptional;                   // -L and -Lname; --json and --json=FILE
    const char* fixedValue;               // the row of -M? among the -M rows: this value exactly
    std::span<const ValueChoice> choices; // the values the documentation lists (-Tb -Te ...)
    Role role;
    Commands commands; // the one it selects, or those it goes with
    const char* usage; // its lines in the usage text (each line's "\n" between them), or null
};

struct CommandRow {
    Command command;
    const char* name;             // as messages name it
    int minOperands, maxOperands; // file names; -1: any number
    const char* usage;            // "--diff A B", for the refusal's usage line
    const char* noOperand;        // the refusal without a file name; null: the usage line
    int failureStatus;            // of a refusal, as of a failure of the command
    // A command that no option selects alone: these two, given together where no option selects
    // one, select it (-D and --output the download without the screen).
    Option jointlyBy[2] = {Option::Operand, Option::Operand};
};

// In the order of the usage text.
std::span<const OptionRow> option_rows();
const CommandRow& command_row(Command command);
std::span<const CommandRow> command_rows();

// The DOS-style usage text: a heading and the rows' lines.
std::string usage_text();

// The default input type that -T with this letter selects (either case); null for any other.
const char* input_type_of_letter(char letter);

} // namespace sonavel
