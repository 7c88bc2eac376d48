// A save killed at any moment: the output file holds either its old contents or the whole new dump,
// never anything in between.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "data/dump_maker.h"

namespace fs = std::filesystem;

namespace {
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts sonavel on BIG.FZB in folder, saving it as output; the key script is its standard input.
pid_t start_save(const fs::path& folder, const std::string& output) {
    std::ofstream(folder / "keys") << "Space s \"" << output << "\" Enter Esc y";
    pid_t child = fork();
    if (child == 0) {
        int in = open((folder / "keys").c_str(), O_RDONLY), out = open("/dev/null", O_WRONLY);
        if (chdir(folder.c_str()) != 0 || in < 0 || out < 0 || dup2(in, 0) < 0 ||
            dup2(out, 1) < 0 || dup2(out, 2) < 0)
            _exit(127);
        setenv("SONAVEL_MIDI", "none", 1);
        execl(SONAVEL_BIN, SONAVEL_BIN, "BIG.FZB", static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int wait_status(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(SaveInterrupted, TheOutputIsTheOldFileOrTheWholeNewOne) {
    char pattern[] = "/tmp/sonavel-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    // A bank dump of 2,000 sample blocks: the copy is most of the save.
    ASSERT_EQ(write_dump("kind bank\nvoices 4\npcm 2000\nbank 1 areaCount=2\n",
                         (folder / "BIG.FZB").string()),
              "");

    // An uninterrupted save gives the new contents, and how long a whole run takes.
    const auto begin = std::chrono::steady_clock::now();
    int status = wait_status(start_save(folder, "NEW"));
    const auto whole = std::chrono::steady_clock::now() - begin;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string fresh = file_text(folder / "NEW.FZB");
    ASSERT_GT(fresh.size(), size_t(2000 * 1024));
    const std::string old = "old contents";

    constexpr int Points = 24; // kill points spread over the whole run and a little beyond it
    int oldKept = 0, newWritten = 0;
    for (int point = 0; point <= Points; ++point) {
        SCOPED_TRACE(point);
        std::ofstream(folder / "OLD.FZB", std::ios::binary) << old;
        pid_t child = start_save(folder, "OLD");
        std::this_thread::sleep_for(whole * point / Points * 5 / 4);
        kill(child, SIGKILL);
        wait_status(child);
        const std::string now = file_text(folder / "OLD.FZB");
        EXPECT_TRUE(now == old || now == fresh) << now.size() << " bytes";
        oldKept += now == old;
        newWritten += now == fresh;
        // A killed save may leave its temporary file; the next save is not disturbed by it.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("FZ", 0) == 0) fs::remove(entry.path());
    }
    EXPECT_EQ(oldKept + newWritten, Points + 1);
    fs::remove_all(folder);
}
} // namespace
