#include "core/file_names.h"

#include <gtest/gtest.h>

namespace sonavel {

namespace {

struct NameCase {
    const char* name;
    const char* withDefault; // add_default_extension(name, ".FZB")
    const char* replaced;    // replace_extension(name, ".fzl")
};

const NameCase nameCases[] = {
    {"BANK1", "BANK1.FZB", "BANK1"},
    {"BANK1.FZB", "BANK1.FZB", "BANK1.fzl"},
    {"SONG.V2.FZP", "SONG.V2.FZP", "SONG.fzl"},
    {"MIDI Parameter Transfer.", "MIDI Parameter Transfer.", "MIDI Parameter Transfer.fzl"},
    {"../dumps/BANK1", "../dumps/BANK1.FZB", "../dumps/BANK1"},
    {"../dumps/BANK1.FZB", "../dumps/BANK1.FZB", "../dumps/BANK1.fzl"},
    {"..\\DUMPS\\BANK1", "..\\DUMPS\\BANK1.FZB", "..\\DUMPS\\BANK1"},
    {"~/.local/v1.2/song.fzf", "~/.local/v1.2/song.fzf", "~/.local/v1.2/song.fzl"},
    {"./.hidden", "./.hidden", "./.fzl"},
    {"dir.d/", "dir.d/.FZB", "dir.d/"},
    {"", ".FZB", ""},
};

TEST(FileNames, ExtensionIsLookedForInTheLastComponentOnly) {
    for (const NameCase& c : nameCases) {
        EXPECT_EQ(add_default_extension(c.name, ".FZB"), c.withDefault) << c.name;
        EXPECT_EQ(replace_extension(c.name, ".fzl"), c.replaced) << c.name;
    }
}

} // namespace

} // namespace sonavel
