// What the program does when its input cannot be loaded: the loader's message, then the input
// settings menu (even though a file was named), or the end with status 1 for a file cut inside its
// parameter blocks.
#include <gtest/gtest.h>

#include <fstream>

#include "data/dump_maker.h"
#include "shell/program_run.h"

namespace {

struct LoadFailure {
    const char* description; // dump maker text; null writes an empty file; "" writes no file
    const char* message;
    int status;
};

const LoadFailure loadFailures[] = {
    {"", " Problems opening the input file. \n Press any PC key. ", 0},
    {nullptr, " Input file is empty. \n Press any PC key. ", 0},
    {"kind bank\nheader magic2=0x1C68\n",
     " Input file is not an Orvalt dump file. \n Press any PC key. ", 0},
    {"kind bank\nheader version=2\n",
     " Orvalt dump file version mismatch. \n File load aborted. \n Press any PC key. ", 0},
    {"kind full\nbanks 20\nvoices 24\n",
     " Input file holds more parameter data than Sonavel can hold. \n Press any PC key. ", 0},
    {"kind full\nbanks 2\nvoices 3\ntruncate 2048\n", "Input file is incomplete.", 1},
};

TEST(LoadFailures, MessageThenSettingsMenuOrFatalEnd) {
    for (const LoadFailure& c : loadFailures) {
        ProgramFolder folder;
        if (!c.description) {
            std::ofstream(folder.file("IN.FZB"));
        } else if (*c.description) {
            ASSERT_EQ(write_dump(c.description, folder.file("IN.FZB")), "");
        }
        // The key closes the message; Esc then leaves the input settings menu.
        ProgramResult result = folder.run({"IN.FZB", "-L"}, "Space Esc");
        EXPECT_EQ(result.status, c.status) << c.message << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.message << "\n" << result.err;
        EXPECT_FALSE(folder.exists("IN.fzl")) << c.message;
        if (c.status == 0) {
            EXPECT_TRUE(result.shown(" Input Options ")) << c.message;
        }
    }
}

} // namespace
