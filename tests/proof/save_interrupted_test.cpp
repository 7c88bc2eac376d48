// A save killed at any moment: the output file holds either its old contents or the whole new dump,
// never anything in between, and a killed save does not disturb the next one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/dump_maker.h"
#include "proof/kill_points.h"
#include "shell/program_run.h"

namespace sonavel {

namespace fs = std::filesystem;

namespace {

// Loads BIG.FZB and saves it under name.
std::string save_keys(const std::string& name) {
    return "Space s \"" + name + "\" Enter Esc y";
}

TEST(SaveInterrupted, TheOutputIsTheOldFileOrTheWholeNewOne) {
    ProgramFolder folder;
    // A bank dump of 2,000 sample blocks: the copy is most of the save.
    ASSERT_EQ(
        write_dump("kind bank\nvoices 4\npcm 2000\nbank 1 areaCount=2\n", folder.file("BIG.FZB")),
        "");
    ASSERT_EQ(folder.run({"BIG.FZB"}, save_keys("NEW")).status, 0);
    const std::string fresh = folder.read("NEW.FZB");
    ASSERT_EQ(fresh, folder.read("BIG.FZB"));
    ASSERT_TRUE(temporary_file(folder).empty());

    // Kill points spread over the temporary file's growth, from its creation to its last byte
    // (then the sync and the rename are what is left).
    constexpr int Points = 24;
    const std::string old = "old contents";
    int killedDuring = 0;
    for (int point = 0; point <= Points; ++point) {
        SCOPED_TRACE(point);
        std::ofstream(folder.file("OLD.FZB"), std::ios::binary) << old;
        const pid_t child = folder.start({"BIG.FZB"}, save_keys("OLD"));
        ASSERT_GT(child, 0);
        killedDuring += kill_after(folder, child, fresh.size() * point / Points);
        const std::string now = folder.read("OLD.FZB");
        EXPECT_TRUE(now == old || now == fresh) << now.size() << " bytes";
        // A killed save may leave its temporary file behind; it goes before the next run.
        if (const fs::path temporary = temporary_file(folder); !temporary.empty())
            fs::remove(temporary);
    }
    // Most kills landed inside the save, not after it.
    EXPECT_GT(killedDuring, Points / 2);

    // A save after the killed ones writes the whole new dump and leaves nothing behind.
    ASSERT_EQ(folder.run({"BIG.FZB"}, save_keys("OLD")).status, 0);
    EXPECT_EQ(folder.read("OLD.FZB"), fresh);
    EXPECT_TRUE(temporary_file(folder).empty());
}

// Ended by SIGINT, SIGTERM or SIGHUP in the middle of a save, the program removes its temporary
// file, leaves the old file as it was, and still ends by that signal.
TEST(SaveInterrupted, ASignalThatEndsTheProgramTakesTheTemporaryFileAlong) {
    ProgramFolder folder;
    // 30,000 sample blocks: the copy takes long enough to be caught in the middle.
    ASSERT_EQ(write_dump("kind bank\nvoices 4\npcm 30000\n", folder.file("BIG.FZB")), "");
    const std::string old = "old contents";
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        bool during = false;
        for (int attempt = 0; attempt < 20 && !during; ++attempt) {
            std::ofstream(folder.file("OLD.FZB"), std::ios::binary) << old;
            const pid_t child = folder.start({"BIG.FZB"}, save_keys("OLD"));
            ASSERT_GT(child, 0);
            int status = 0;
            during = kill_after(folder, child, 1024, signal, &status);
            if (!during) continue;
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(folder.read("OLD.FZB"), old);
            EXPECT_TRUE(temporary_file(folder).empty());
        }
        EXPECT_TRUE(during) << "no signal came during the save";
    }
}

} // namespace

} // namespace sonavel
