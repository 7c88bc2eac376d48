// Text the commands write, to a disk that takes only part of it: standard output on /dev/full, a
// named file under a file size limit. Each run ends with its failure status and the reason on
// standard error; a named file is replaced only when complete, so that its old text stays whole
// and nothing else is left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_conditions.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

const std::string Examples = std::string(SONAVEL_SOURCE_DIR) + "/examples/";
const char* const StandardOutput = nullptr;

// The folder's files but those of the runs themselves (.keys, .stdout, ...).
std::vector<std::string> folder_files(const ProgramFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (const std::string name = entry.path().filename().string(); name.front() != '.')
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FullDisk, TextThatIsNotWrittenInFullIsAFailure) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* file; // the file the text goes to, or StandardOutput
        int status;
        const char* told; // on standard error
    } cases[] = {
        {"--json",
         {"--json", "DEMO.FZF"},
         StandardOutput,
         1,
         "sonavel: cannot write the document to standard output (No space left on device)\n"},
        {"--diff",
         {"--diff", "DEMO.FZF", "BANK.FZB"},
         StandardOutput,
         2,
         "sonavel: cannot write the differences to standard output (No space left on device)\n"},
        {"-L's lines",
         {"-LOUT.fzl", "DEMO.FZF"},
         StandardOutput,
         1,
         "sonavel: Unable to write standard output: No space left on device\n"},
        {"--map's line",
         {"--map=OUT.svg", "DEMO.FZF"},
         StandardOutput,
         1,
         "sonavel: cannot write standard output (No space left on device)\n"},
        {"--json=FILE",
         {"--json=OUT.json", "DEMO.FZF"},
         "OUT.json",
         1,
         "sonavel: OUT.json cannot be written (File too large); nothing written\n"},
        {"--map=FILE",
         {"--map=OUT.svg", "DEMO.FZF"},
         "OUT.svg",
         1,
         "sonavel: cannot write OUT.svg: cannot be written (File too large)\n"},
        {"-L's listing file",
         {"-LOUT.fzl", "DEMO.FZF"},
         "OUT.fzl",
         1,
         "sonavel: Unable to write the listing file OUT.fzl: File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        for (const char* name : {"DEMO.FZF", "BANK.FZB"})
            std::filesystem::copy_file(Examples + name, folder.file(name));
        ProgramResult result;
        if (c.file == StandardOutput) {
            folder.set_standard_output("/dev/full");
            result = folder.run(c.args);
        } else {
            const std::string old = "the old text\n";
            { std::ofstream(folder.file(c.file)) << old; }
            {
                // Room for the lines on standard output and error, not for the text.
                FileSizeLimit limit(4096);
                result = folder.run(c.args);
            }
            EXPECT_EQ(folder.read(c.file), old);
            const std::vector<std::string> expected = {"BANK.FZB", "DEMO.FZF", c.file};
            EXPECT_EQ(folder_files(folder), expected) << "a temporary file was left";
        }
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.told), std::string::npos) << result.err;
    }
}

// The same limit with its signal left to end the program, as a shell's `ulimit -f` sets it: the
// program removes the temporary file it was writing as it ends, whatever the command.
TEST(FullDisk, TheSignalOfTheLimitTakesTheTemporaryFileAlong) {
    const struct {
        const char* name;
        const char* args;
        const char* file; // the file written
    } cases[] = {
        {"--json=FILE", "--json=OUT.json DEMO.FZF", "OUT.json"},
        {"--map=FILE", "--map=OUT.svg DEMO.FZF", "OUT.svg"},
        {"--apply --output", "--apply DOC.json DEMO.FZF --output OUT.FZF", "OUT.FZF"},
        {"-L", "-LOUT.fzl DEMO.FZF", "OUT.fzl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        std::filesystem::copy_file(Examples + "DEMO.FZF", folder.file("DEMO.FZF"));
        ASSERT_EQ(folder.run({"--json=DOC.json", "DEMO.FZF"}).status, 0);
        // ulimit -f counts blocks of 512 bytes: every one of these files is larger.
        const std::string status = command_output(
            "cd '" + folder.path() + "' && sh -c 'ulimit -f 1 && exec \"" SONAVEL_BIN "\" " +
            c.args + "' </dev/null >/dev/null 2>&1; echo $?");
        EXPECT_EQ(status, std::to_string(128 + SIGXFSZ) + "\n");
        const std::vector<std::string> expected = {"DEMO.FZF", "DOC.json"};
        EXPECT_EQ(folder_files(folder), expected) << "a temporary file was left";
    }
}

} // namespace

} // namespace sonavel
