// The options as the man pages, the README and the usage texts list them: the option table's, in
// each, so that none of them falls behind the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>

#include "cmdline/option_table.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

const std::string Source = std::string(SONAVEL_SOURCE_DIR) + "/";

using Options = std::set<std::string>;

// One spelling as a set member: the option letter in capitals, the type letter of -T and the
// "?" of -M? kept, any other value placeholder (n, name, xxxx, connection) as "=".
std::string option_key(const std::string& spelling) {
    const std::string letter(1, char(std::toupper(static_cast<unsigned char>(spelling[1]))));
    const std::string rest = spelling.substr(2);
    if (rest.empty() || letter == "T" || rest == "?") return "-" + letter + rest;
    return "-" + letter + "=";
}

// The spellings at the start of a line, before its text: "-D, -Dn", "-Tb -Te", "--tcp PORT", an
// option in brackets ("[--force]"); a long option without the value it takes ("--map=FILE",
// "--json[=FILE]").
void add_spellings(const std::string& head, Options* options) {
    std::string blanks = head;
    std::replace(blanks.begin(), blanks.end(), ',', ' ');
    std::replace(blanks.begin(), blanks.end(), '[', ' ');
    std::replace(blanks.begin(), blanks.end(), ']', ' ');
    std::istringstream words(blanks);
    for (std::string word; words >> word;)
        if (word[0] == '-')
            options->insert(word.rfind("--", 0) == 0 ? word.substr(0, word.find_first_of("[="))
                                                     : option_key(word));
}

// The README's option list under "## Command line": indented lines, the spellings before a gap of
// two blanks or more.
Options readme_options() {
    std::istringstream readme(read_file_text(Source + "README.md"));
    Options options;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Command line";
        if (!inSection || line.rfind("    -", 0) != 0) continue;
        add_spellings(line.substr(0, line.find("  ", 4)), &options);
    }
    return options;
}

// A roff line without its font changes (\fB and the like), \- as -.
std::string plain_roff(const std::string& line) {
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == 'f') {
            i += 2;
        } else if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
            plain += '-';
            ++i;
        } else {
            plain += line[i];
        }
    }
    return plain;
}

// A man page's OPTIONS section: the tag line after each .TP, font changes and \- undone.
Options man_options(const std::string& page) {
    std::istringstream roff(read_file_text(Source + "man/" + page));
    Options options;
    bool inSection = false, tagNext = false;
    for (std::string line; std::getline(roff, line);) {
        if (line.rfind(".SH", 0) == 0) inSection = line == ".SH OPTIONS";
        if (!inSection) continue;
        if (tagNext) add_spellings(plain_roff(line), &options);
        tagNext = line == ".TP";
    }
    return options;
}

// sonavel's usage text: the lines that start with an option, the spellings before " -- ".
Options usage_options() {
    ProgramFolder folder;
    std::istringstream usage(folder.run({"--help"}).out);
    Options options;
    for (std::string line; std::getline(usage, line);)
        if (line.rfind("  -", 0) == 0) add_spellings(line.substr(0, line.find(" -- ")), &options);
    return options;
}

// The option table's spellings in the same form: a letter's value as "=" (the letter alone too
// where the value may be left out), each letter of -T, -M? whole.
Options table_options() {
    Options options;
    for (const OptionRow& row : option_rows()) {
        const std::string spelling = row.spelling;
        if (spelling.starts_with("--")) {
            options.insert(spelling);
        } else if (row.fixedValue) {
            options.insert(spelling + row.fixedValue);
        } else if (!row.choices.empty()) {
            for (const ValueChoice& choice : row.choices) options.insert(spelling + choice.letter);
        } else {
            if (row.value == ValueForm::None || row.valueOptional) options.insert(spelling);
            if (row.value == ValueForm::Attached) options.insert(spelling + "=");
        }
    }
    return options;
}

TEST(OptionLists, TheManPageTheReadmeAndTheUsageTextListTheTablesOptions) {
    const Options table = table_options();
    EXPECT_EQ(readme_options(), table);
    EXPECT_EQ(man_options("sonavel.1"), table);
    // The usage text is the DOS program's own: it leaves out -Tp and the ways to ask for it.
    Options usage = usage_options();
    const Options notInUsage = {"-Tp", "-?", "-H", "--help", "--version"};
    for (const std::string& option : notInUsage) EXPECT_EQ(usage.count(option), 0u) << option;
    usage.insert(notInUsage.begin(), notInUsage.end());
    EXPECT_EQ(usage, table);
}

TEST(OptionLists, FzSimsManPageListsTheOptionsOfItsUsageText) {
    const std::string usage = command_output(std::string(SONAVEL_BUILD_DIR) + "/fz-sim --help");
    Options fromUsage = {"--help"}; // what prints it
    for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < usage.size() && std::islower(static_cast<unsigned char>(usage[end]))) ++end;
        fromUsage.insert(usage.substr(at, end - at));
    }
    EXPECT_EQ(fromUsage, (Options{"--fifo", "--help", "--once", "--pty", "--save", "--tcp"}));
    EXPECT_EQ(man_options("fz-sim.1"), fromUsage);
}

} // namespace

} // namespace sonavel
