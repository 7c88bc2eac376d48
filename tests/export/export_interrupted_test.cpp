// An export ended by a signal, or by a file size limit, in the middle of a WAV file: the program
// takes its temporary file along, as a save does, and ends by that signal.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/dump_maker.h"
#include "shell/program_run.h"

namespace sonavel {

namespace fs = std::filesystem;

namespace {

// A bank dump with one voice of 30,000 blocks: its WAV file takes long enough to be caught.
void add_big_dump(const ProgramFolder& folder) {
    ASSERT_EQ(write_dump("kind bank\nvoices 1\npcm 30000\nvoice 1 soundMode=471 waveEnd=15360000\n",
                         folder.file("BIG.FZB")),
              "");
}

// The export's temporary file in the folder it writes, if there is one.
fs::path temporary_file(const ProgramFolder& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder.file("BIG-samples"), error))
        if (entry.path().filename().string().rfind(".sonavel-", 0) == 0) return entry.path();
    return {};
}

TEST(ExportInterrupted, ASignalThatEndsTheProgramTakesTheTemporaryFileAlong) {
    ProgramFolder folder;
    add_big_dump(folder);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        bool during = false;
        for (int attempt = 0; attempt < 20 && !during; ++attempt) {
            fs::remove_all(folder.file("BIG-samples"));
            const pid_t child = folder.start({"-X", "BIG.FZB"});
            ASSERT_GT(child, 0);
            int status = 0;
            // Waits for the temporary file to grow, unless the export ends first.
            for (;;) {
                const fs::path temporary = temporary_file(folder);
                std::error_code gone;
                if (!temporary.empty() && fs::file_size(temporary, gone) >= 1024 && !gone) {
                    during = true;
                    break;
                }
                if (waitpid(child, &status, WNOHANG) == child) break;
            }
            if (!during) continue;
            kill(child, signal);
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_TRUE(temporary_file(folder).empty());
        }
        EXPECT_TRUE(during) << "no signal came during the export";
    }
}

TEST(ExportInterrupted, AFileSizeLimitLeavesNoTemporaryFile) {
    ProgramFolder folder;
    add_big_dump(folder);
    // ulimit -f counts blocks of 512 bytes: the WAV file stops at 64 KiB.
    const std::string status = command_output("cd '" + folder.path() +
                                              "' && sh -c 'ulimit -f 128 && exec \"" SONAVEL_BIN
                                              "\" -X BIG.FZB' </dev/null >/dev/null 2>&1; echo $?");
    EXPECT_EQ(status, std::to_string(128 + SIGXFSZ) + "\n");
    EXPECT_TRUE(fs::is_directory(folder.file("BIG-samples")));
    EXPECT_TRUE(temporary_file(folder).empty());
}

} // namespace

} // namespace sonavel
