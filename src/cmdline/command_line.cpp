#include "cmdline/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <sys/stat.h>

namespace sonavel {

namespace {

constexpr size_t None = std::string::npos;

bool is_letter_row(const OptionRow& row) {
    return row.spelling[1] != '-';
}

bool same_letter(char a, char b) {
    return tolower(static_cast<unsigned char>(a)) == tolower(static_cast<unsigned char>(b));
}

// The row of a DOS-style letter; among rows of one letter, the one whose fixed value the
// argument's value is (-M?), else the one without.
const OptionRow* letter_row(char letter, const std::string& value) {
    const OptionRow* found = nullptr;
    for (const OptionRow& row : option_rows()) {
        if (!is_letter_row(row) || !same_letter(row.spelling[1], letter)) continue;
        if (row.fixedValue && value == row.fixedValue) return &row;
        if (!row.fixedValue && !found) found = &row;
    }
    return found;
}

// The row of a long option, and where its value starts after "=" (None: no "=").
const OptionRow* long_row(const std::string& arg, size_t* valueAt) {
    for (const OptionRow& row : option_rows()) {
        if (is_letter_row(row) || !arg.starts_with(row.spelling)) continue;
        const size_t length = strlen(row.spelling);
        *valueAt = None;
        if (arg.size() == length) return &row;
        const bool equals =
            row.value == ValueForm::AfterEquals || row.value == ValueForm::EqualsOrNext;
        if (equals && arg[length] == '=') {
            *valueAt = length + 1;
            return &row;
        }
    }
    return nullptr;
}

// The command that a selecting row selects.
Command selected_command(const OptionRow& row) {
    unsigned command = 0;
    while (!(row.commands & command_bit(Command(command)))) ++command;
    return Command(command);
}

// The first command that a row goes with, by name.
const char* first_command_name(const OptionRow& row) {
    return command_row(selected_command(row)).name;
}

class Reader {
  public:
    // Reads the argument at args[at] (and its value after it); the index of the last one read.
    size_t read(const std::vector<std::string>& args, size_t at) {
        const std::string& arg = args[at];
        if (arg.starts_with("--")) {
            size_t valueAt = None;
            const OptionRow* row = long_row(arg, &valueAt);
            if (!row) {
                if (unknownLong.empty()) unknownLong = arg;
                return at;
            }
            Argument argument{row->option, arg, ""};
            if (valueAt != None) {
                argument.value = arg.substr(valueAt);
                if (argument.value.empty()) missingValue = true;
            } else if (row->value == ValueForm::NextArgument ||
                       row->value == ValueForm::EqualsOrNext) {
                if (at + 1 < args.size())
                    argument.value = args[++at];
                else
                    missingValue = true;
            }
            add(std::move(argument), row);
        } else if (is_option(arg)) {
            const char letter = arg[1];
            const std::string rest = letter ? arg.substr(2) : "";
            const OptionRow* row = letter_row(letter, rest);
            if (!row) {
                add({Option::UnknownLetter, arg, rest}, nullptr);
            } else {
                add({row->option, arg, row->value == ValueForm::None ? "" : rest}, row);
            }
        } else {
            add({Option::Operand, arg, ""}, nullptr);
            line.operands.push_back(arg);
        }
        return at;
    }

    CommandLine finish() {
        std::vector<size_t> selectors;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] && rows[i]->role == Role::Selects) selectors.push_back(i);
        line.status = command_row(Command::Shell).failureStatus;
        for (size_t i : selectors) {
            const Command command = selected_command(*rows[i]);
            line.status = std::max(line.status, command_row(command).failureStatus);
        }
        if (!selectors.empty()) line.command = selected_command(*rows[selectors[0]]);
        if (selectors.empty()) line.command = jointly_selected();
        line.status = std::max(line.status, command_row(line.command).failureStatus);
        if (!unknownLong.empty()) return refuse("unknown option " + unknownLong);
        if (selectors.size() > 1) return refuse_second_command(selectors);
        if (const Argument* twice = long_value_given_twice())
            return refuse(twice->text + " is given twice; give it once");
        if (ending_given()) {
            if (command_bit(line.command) & StartUpCommands) {
                line.command = Command::Shell; // the start-up shows it in its turn
                return std::move(line);
            }
            return refuse_with_usage();
        }
        for (size_t i = 0; i < rows.size(); ++i)
            if (std::string refusal = refusal_of(i, selectors); !refusal.empty())
                return refuse(refusal);
        if (missingValue) return refuse_with_usage();
        const CommandRow& command = command_row(line.command);
        const int operands = int(line.operands.size());
        if (operands < command.minOperands && command.noOperand) return refuse(command.noOperand);
        if (operands < command.minOperands ||
            (command.maxOperands >= 0 && operands > command.maxOperands))
            return refuse_with_usage();
        return std::move(line);
    }

  private:
    void add(Argument argument, const OptionRow* row) {
        line.arguments.push_back(std::move(argument));
        rows.push_back(row);
    }

    CommandLine refuse(const std::string& refusal) {
        line.refusal = refusal;
        return std::move(line);
    }

    CommandLine refuse_with_usage() {
        return refuse(std::string("usage: sonavel ") + command_row(line.command).usage);
    }

    // Two commands, or one command twice.
    CommandLine refuse_second_command(const std::vector<size_t>& selectors) {
        const std::string& first = line.arguments[selectors[0]].text;
        for (size_t i : selectors)
            if (selected_command(*rows[i]) != line.command)
                return refuse(first + " and " + line.arguments[i].text +
                              " select two commands; give one");
        return refuse(first + " and " + line.arguments[selectors[1]].text +
                      " select one command twice; give it once");
    }

    // The second of two long options of one meaning that take a value (--output A --output B);
    // a DOS-style letter's last value counts, as it always has.
    const Argument* long_value_given_twice() const {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i] || is_letter_row(*rows[i]) || rows[i]->value == ValueForm::None) continue;
            for (size_t j = 0; j < i; ++j)
                if (rows[j] && rows[j]->option == rows[i]->option) return &line.arguments[i];
        }
        return nullptr;
    }

    // The command that two options select together, as none selects one alone; Shell for none.
    Command jointly_selected() const {
        for (const CommandRow& row : command_rows())
            if (row.jointlyBy[0] != Option::Operand && line.given(row.jointlyBy[0]) &&
                line.given(row.jointlyBy[1]))
                return row.command;
        return Command::Shell;
    }

    bool ending_given() const {
        return std::any_of(rows.begin(), rows.end(),
                           [](const OptionRow* row) { return row && row->role == Role::Ends; });
    }

    // Why the argument at index i does not go with the command; empty when it does.
    std::string refusal_of(size_t i, const std::vector<size_t>& selectors) const {
        const Argument& argument = line.arguments[i];
        const Commands command = command_bit(line.command);
        if (argument.option == Option::UnknownLetter)
            return command & StartUpCommands ? "" : "unknown option " + argument.text;
        if (!rows[i] || (rows[i]->commands & command)) return "";
        if (line.command == Command::Shell)
            return argument.text + " goes with " + first_command_name(*rows[i]);
        const std::string selected =
            selectors.empty() ? command_row(line.command).name : line.arguments[selectors[0]].text;
        return argument.text + " does not go with " + selected;
    }

    CommandLine line;
    std::vector<const OptionRow*> rows; // each argument's, null for file names and unknown letters
    std::string unknownLong;            // the first long option that no row holds
    bool missingValue = false;
};

} // namespace

bool CommandLine::given(Option option) const {
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const Argument& argument) { return argument.option == option; });
}

std::string CommandLine::value(Option option) const {
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
        if (argument->option == option) return argument->value;
    return "";
}

const char* CommandLine::input_type() const {
    const char* type = ".FZP";
    for (const Argument& argument : arguments)
        if (argument.option == Option::DefaultType)
            if (const char* chosen = input_type_of_letter(argument.value[0])) type = chosen;
    return type;
}

CommandLine read_command_line(const std::vector<std::string>& args) {
    Reader reader;
    for (size_t at = 0; at < args.size(); ++at) at = reader.read(args, at);
    return reader.finish();
}

bool is_option(const std::string& arg) {
    if (arg.starts_with('-')) return true;
    if (!arg.starts_with('/')) return false;
    struct stat status;
    return arg.find('/', 1) == std::string::npos && stat(arg.c_str(), &status) != 0;
}

} // namespace sonavel
