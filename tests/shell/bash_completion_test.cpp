// The bash completion file in bash itself: what it offers for a command line typed so far, in a
// folder of dump files and others, with a stand-in sonavel whose -M? lists two devices.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cmdline/option_table.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

const std::string Completion = std::string(SONAVEL_SOURCE_DIR) + "/completion/sonavel";

struct CompletionCase {
    const char* line; // typed so far, the cursor at its end
    const char* offered;
};

const CompletionCase completionCases[] = {
    // Dump files in any case and folders, nothing else.
    {"sonavel ", "BANK.fzb DEMO.FZF DISK.img edit.JSON sub voice.Fzv"},
    {"sonavel -C D", "DEMO.FZF DISK.img"},
    {"sonavel -t", "-tb -te -tf -tp -tv"},
    {"sonavel /T", "/Tb /Te /Tf /Tp /Tv"},
    // The devices of -M?, and what follows the colon where bash breaks the word.
    {"sonavel -M", "-M? -Msim: -Mtcp: -Mhw:1,0,0 -Mhw:2,0,0"},
    {"sonavel -Mhw:1", "1,0,0"},
    {"sonavel -M./su", "-M./sub"},
    {"sonavel -L./n", "-L./notes.txt"},
    // JSON documents after --apply; any file or folder as a value.
    {"sonavel --apply ", "edit.JSON sub"},
    {"sonavel DEMO.FZF --apply e", "edit.JSON"},
    {"sonavel --apply edit.JSON D", "DEMO.FZF DISK.img"},
    {"sonavel --json=D", "DEMO.FZF DISK.img"},
    {"sonavel --map=s", "sonavel sub"},
    {"sonavel --export=./n", "./notes.txt"},
    {"sonavel -Xs", "-Xsonavel -Xsub"},
    {"sonavel /xn", "/xnotes.txt"},
    // The dump to build, then its sources; the rates.
    {"sonavel --build ", "BANK.fzb DEMO.FZF DISK.img sub voice.Fzv"},
    {"sonavel --build OUT.FZF ", "kick.WAV pad.sfz sub"},
    {"sonavel --build OUT.FZF kick.WAV --rate ", "18 36 9"},
};

class BashCompletion : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"DEMO.FZF", "BANK.fzb", "voice.Fzv", "notes.txt", "DISK.img", "edit.JSON", "kick.WAV",
              "pad.sfz"})
            std::ofstream(folder.file(name)) << "x";
        std::filesystem::create_directory(folder.file("sub"));
        std::ofstream(folder.file("sonavel"))
            << "#!/bin/sh\nprintf 'Sonavel Version 1.0.\\nhw:1,0,0  USB MIDI\\n"
               "hw:2,0,0  Keyboard  (input only)\\n'\n";
        EXPECT_EQ(chmod(folder.file("sonavel").c_str(), 0755), 0);
    }

    // The completions offered, sorted and joined by blanks.
    std::string offered(const std::string& line) {
        const std::string command =
            "cd '" + folder.path() + "' && bash --norc --noprofile -c '" + "source \"$0\"; " +
            "COMP_LINE=\"$1\"; COMP_POINT=${#COMP_LINE}; _sonavel ./sonavel \"\" sonavel; " +
            "printf \"%s\\n\" \"${COMPREPLY[@]}\" | LC_ALL=C sort | paste -sd \" \"' '" +
            Completion + "' '" + line + "'";
        std::string output = command_output(command);
        if (!output.empty() && output.back() == '\n') output.pop_back();
        return output;
    }

    ProgramFolder folder;
};

std::string sorted(const std::string& words) {
    std::istringstream in(words);
    std::vector<std::string> list;
    for (std::string word; in >> word;) list.push_back(word);
    std::sort(list.begin(), list.end());
    std::string joined;
    for (const std::string& word : list) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

TEST_F(BashCompletion, OffersOptionsTypeLettersDevicesAndDumpFiles) {
    for (const CompletionCase& c : completionCases)
        EXPECT_EQ(offered(c.line), sorted(c.offered)) << "after \"" << c.line << "\"";
}

// The options as typed before a value: a DOS-style letter alone, -T with each of its letters,
// -M? whole, a long option.
TEST_F(BashCompletion, OffersEveryOptionOfTheTable) {
    std::string options, longOptions;
    for (const OptionRow& row : option_rows()) {
        std::vector<std::string> words;
        for (const ValueChoice& choice : row.choices)
            words.push_back(row.spelling + std::string(1, choice.letter));
        if (words.empty())
            words.push_back(row.spelling + std::string(row.fixedValue ? row.fixedValue : ""));
        for (const std::string& word : words) {
            options += " " + word;
            if (word.starts_with("--")) longOptions += " " + word;
        }
    }
    EXPECT_EQ(offered("sonavel -"), sorted(options));
    EXPECT_EQ(offered("sonavel --"), sorted(longOptions));
}

} // namespace

} // namespace sonavel
