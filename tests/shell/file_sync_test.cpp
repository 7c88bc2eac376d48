// Which files the real program waits for on the disk, as strace sees its system calls: a save and a
// disk image sync the new file before its rename and the folder after it; a listing, a JSON
// document and a map are renamed without a sync.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/program_run.h"

namespace sonavel {

namespace {

// The program's sync calls and renames that succeeded, in order: "fsync", "rename".
std::vector<std::string> syncs_and_renames(const ProgramFolder& folder,
                                           const std::string& arguments) {
    const std::string trace = folder.file("trace");
    command_output("cd '" + folder.path() + "' && strace -f -qq -o '" + trace +
                   "' -e trace=fsync,fdatasync,syncfs,sync,rename,renameat,renameat2 '" +
                   SONAVEL_BIN "' " + arguments + " >/dev/null 2>&1 </dev/null");
    std::vector<std::string> calls;
    const std::string text = read_file_text(trace);
    std::filesystem::remove(trace);
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // "PID  call(arguments) = 0": the process number is padded to a width of its own.
        const size_t name = line.find_first_not_of(' ', line.find(' '));
        const size_t open = line.find('(', name);
        // Only calls that succeeded; "+++ exited" and the like are no calls.
        if (name == std::string::npos || open == std::string::npos ||
            line.rfind(" = 0") != line.size() - 4)
            continue;
        std::string call = line.substr(name, open - name);
        if (call.rfind("rename", 0) == 0) call = "rename";
        calls.push_back(call);
    }
    return calls;
}

TEST(FileSync, SavesAreSyncedAndDerivedTextsAreNot) {
    if (command_output("command -v strace").empty()) GTEST_SKIP() << "strace is not installed";
    ProgramFolder folder;
    std::filesystem::copy_file(SONAVEL_SOURCE_DIR "/examples/DEMO.FZF", folder.file("DEMO.FZF"));
    using Calls = std::vector<std::string>;
    const struct {
        const char* arguments;
        Calls calls;
        const char* written;
    } cases[] = {
        {"-L DEMO.FZF", {"rename"}, "DEMO.fzl"},
        {"-LNAMED DEMO.FZF", {"rename"}, "NAMED.fzl"},
        {"--json=DOC.json DEMO.FZF", {"rename"}, "DOC.json"},
        {"--map=MAP.svg DEMO.FZF", {"rename"}, "MAP.svg"},
        {"--apply DOC.json DEMO.FZF --output NEW.FZF", {"fsync", "rename", "fsync"}, "NEW.FZF"},
        {"--apply DOC.json NEW.FZF", {"fsync", "rename", "fsync"}, "NEW.FZF"},
        {"-Dw --output OUT.FZF -Msim:DEMO.FZF,fast", {"fsync", "rename", "fsync"}, "OUT.FZF"},
        // Disk images hold the sounds as dumps do.
        {"--put DISK.IMG DEMO.FZF", {"fsync", "rename", "fsync"}, "DISK.IMG"},
        {"--convert DISK.IMG DISK.HFE", {"fsync", "rename", "fsync"}, "DISK.HFE"},
        {"--format EMPTY.IMG", {"fsync", "rename", "fsync"}, "EMPTY.IMG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(syncs_and_renames(folder, c.arguments), c.calls);
        EXPECT_TRUE(folder.exists(c.written));
    }
    EXPECT_TRUE(folder.read("NEW.FZF") == folder.read("DEMO.FZF"));
}

} // namespace

} // namespace sonavel
