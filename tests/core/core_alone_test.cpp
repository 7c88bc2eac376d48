// The core is a library of its own: a program linked with nothing but the core lists a dump as
// sonavel -L does and saves it byte for byte, and it needs no curses, ALSA or libutil.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/program_run.h"

namespace sonavel {

namespace {

std::string command_output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
    pclose(pipe);
    return text;
}

// The listing from its heading on: the lines before name the files, which differ by design.
std::string after_source_lines(const std::string& listing) {
    const size_t output = listing.find("Output file:");
    return output == std::string::npos ? listing : listing.substr(listing.find('\n', output));
}

TEST(CoreAlone, NeedsNoScreenTerminalOrMidiLibrary) {
    const std::string needed = command_output("readelf -d '" CORE_ALONE_BIN "'");
    ASSERT_NE(needed.find("NEEDED"), std::string::npos) << needed;
    for (const char* library : {"curses", "tinfo", "asound", "libutil", "sndfile"})
        EXPECT_EQ(needed.find(library), std::string::npos) << library;
}

TEST(CoreAlone, ListsAndSavesEveryKindOfDumpAsTheProgramDoes) {
    for (const char* dump : {"DEMO.FZF", "BANK.FZB", "VOICE.FZV", "EFFECT.FZE"}) {
        SCOPED_TRACE(dump);
        ProgramFolder folder;
        const std::string original =
            read_file_text(SONAVEL_SOURCE_DIR "/examples/" + std::string(dump));
        const std::string input = folder.file(dump);
        FILE* copy = fopen(input.c_str(), "wb");
        ASSERT_TRUE(copy);
        ASSERT_EQ(fwrite(original.data(), 1, original.size(), copy), original.size());
        ASSERT_EQ(fclose(copy), 0);

        ASSERT_EQ(folder.run({"-L", dump}).status, 0);
        const std::string command =
            "cd '" + folder.path() + "' && '" CORE_ALONE_BIN "' " + dump + " core.lst saved.dump";
        ASSERT_EQ(system(command.c_str()), 0);

        std::string name(dump);
        const std::string programListing = folder.read(name.substr(0, name.find('.')) + ".fzl");
        ASSERT_FALSE(programListing.empty());
        EXPECT_EQ(after_source_lines(folder.read("core.lst")), after_source_lines(programListing));
        EXPECT_EQ(folder.read("saved.dump"), original);
    }
}

} // namespace

} // namespace sonavel
