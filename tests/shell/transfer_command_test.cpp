// The transfers without the screen, as scripts and backups run them: `-D[w][n] --output` with its
// three exit statuses and a second run that goes on from a cut dump, `-U[w]` and its refusals,
// `--midi-test` on a loop-back cable, and command lines they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dump_maker.h"
#include "shell/program_run.h"
#include "shell/progress_lines.h"

namespace sonavel {

namespace {

// Two banks and five voices in four parameter blocks, then eight sample blocks, which the header's
// word at offset 12 counts.
const std::string Layout = "kind full\nbanks 2\nvoices 5\npcm 8\nbank 1 bankName=\"PIANO\"\n"
                           "voice 5 voiceName=\"CELLO\" attack=9\n";

struct TransferCommand : testing::Test {
    ProgramFolder folder;
    std::string dump;

    void SetUp() override {
        ASSERT_EQ(write_dump(Layout + "header openCount=8\n", folder.file("DUMP.FZF")), "");
        ASSERT_EQ(write_dump(Layout, folder.file("WORDLESS.FZF")), "");
        dump = folder.read("DUMP.FZF");
    }
    ProgramResult run(std::vector<std::string> args) const { return folder.run(args, ""); }
};

TEST_F(TransferCommand, ADownloadSavesWholeCutShortOrNothing) {
    // A whole one, with a line of progress for every tenth of the way.
    ProgramResult whole = run({"-Dw", "--output", "OUT.FZF", "-Msim:DUMP.FZF,fast"});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(folder.read("OUT.FZF"), dump);
    EXPECT_NE(whole.err.find("sonavel: block 0 of 12, 0 of 12288 bytes, 0%, about 0:09 left\n"),
              std::string::npos)
        << whole.err;
    EXPECT_NE(whole.err.find("sonavel: block 12 of 12, 12288 of 12288 bytes, 100%"),
              std::string::npos);
    size_t lines = 0;
    for (char c : whole.err) lines += c == '\n';
    EXPECT_EQ(lines, 11u);

    // The sampler falls silent in block 9: the nine blocks before it are saved, and a second run
    // goes on from them.
    ProgramResult cut = run({"-Dw", "--output", "CUT.FZF", "-Msim:DUMP.FZF,fast,silent=150"});
    EXPECT_EQ(cut.status, 2) << cut.err;
    EXPECT_NE(cut.err.find("sonavel: no DATA came from the sampler\n"), std::string::npos);
    EXPECT_NE(cut.err.find("sonavel: 9 of the 12 blocks arrived; CUT.FZF holds them\n"),
              std::string::npos)
        << cut.err;
    EXPECT_EQ(folder.read("CUT.FZF"), dump.substr(0, 9 * 1024));
    ProgramResult again = run({"-Dw", "--output", "CUT.FZF", "-Msim:DUMP.FZF,fast"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("sonavel: the output holds 9 of the 12 blocks; going on\n"),
              std::string::npos);
    EXPECT_EQ(folder.read("CUT.FZF"), dump);

    // A dump cut short never takes the place of one that is not the one it went on from.
    ProgramResult over = run({"-Dw", "--output", "OUT.FZF", "-Msim:DUMP.FZF,fast,silent=150"});
    EXPECT_EQ(over.status, 1);
    EXPECT_NE(over.err.find("sonavel: 9 of the 12 blocks arrived; OUT.FZF holds other data and "
                            "stays as it was\n"),
              std::string::npos)
        << over.err;
    EXPECT_EQ(folder.read("OUT.FZF"), dump);

    // Without w the parameters alone, as the screen's download saves them.
    ProgramResult parameters = run({"-D", "--output", "P.FZP", "-Msim:DUMP.FZF,fast"});
    EXPECT_EQ(parameters.status, 0) << parameters.err;
    EXPECT_EQ(folder.read("P.FZP").size(), 5u * 1024);

    ProgramResult nothing = run({"-Dw", "--output", "NONE.FZF", "-Msim:DUMP.FZF,fast,silent=0"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err, "sonavel: no OPEN came from the sampler\n");
    EXPECT_FALSE(folder.exists("NONE.FZF"));
}

TEST_F(TransferCommand, UploadsAndCommandLinesThatAreRefused) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* err; // its start; null: not looked at
    } cases[] = {
        {{"-U", "DUMP.FZF", "-Msim:,fast"}, 0, nullptr},
        {{"-Uw", "DUMP.FZF", "-Msim:,fast", "--midi-gap", "2"}, 0, nullptr},
        {{"-Uw", "WORDLESS.FZF", "-Msim:,fast"},
         1,
         "sonavel: WORDLESS.FZF: its header counts 0 sample blocks at offset 12, its length 8\n"},
        {{"-Uw", "NOSUCH.FZF", "-Msim:,fast"}, 1, "sonavel: NOSUCH.FZF cannot be opened\n"},
        {{"-U", "DUMP.FZF", "-M/nonexistent/midi"},
         1,
         "sonavel: cannot open the MIDI connection: "},
        {{"-U", "-Msim:,fast"}, 1, "sonavel: -U needs a dump file\n"},
        {{"-Dx", "--output", "X.FZF"}, 1, "sonavel: unknown value in -Dx\n"},
        {{"-D", "--output", "X.FZF", "-L"}, 1, "sonavel: -L does not go with -D --output\n"},
        {{"-D", "-U", "DUMP.FZF"}, 1, "sonavel: -D does not go with -U\n"},
        {{"-U", "DUMP.FZF", "--output", "X.FZF"}, 1, "sonavel: --output does not go with -U\n"},
        {{"-U", "DUMP.FZF", "--midi-gap", "x"},
         1,
         "sonavel: --midi-gap takes milliseconds from 0 to 1000\n"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        const ProgramResult result = run(c.args);
        EXPECT_EQ(result.status, c.status) << line << result.err;
        if (c.err) {
            EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << line << result.err;
        }
    }
}

TEST_F(TransferCommand, TheMidiTestReportsALoopBackCable) {
    ProgramResult clean = run({"-Msim:,loop,fast", "--midi-test"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "Loop-back test: 156 System Exclusive messages of 5 to 160 bytes, from "
                         "MIDI out back to MIDI in.\n"
                         "gap  0 ms: 12870 bytes sent, 12870 came back: 0 lost, 0 garbled, 0 "
                         "reordered\n"
                         "Every byte came back as sent, without a gap: no --midi-gap is needed.\n");
    ProgramResult open = run({"-Msim:,fast", "--midi-test"});
    EXPECT_EQ(open.status, 1);
    EXPECT_NE(open.out.find("Nothing came back: is the interface's MIDI out cabled to its MIDI "
                            "in?\n"),
              std::string::npos)
        << open.out;
}

// In a terminal the progress is one line, written over each time and cleared to its end, and ended
// once; elsewhere every tenth of the way is a line of its own.
TEST(ProgressLines, InATerminalOneLineIsWrittenOver) {
    for (const bool terminal : {true, false}) {
        char* text = nullptr;
        size_t size = 0;
        FILE* stream = open_memstream(&text, &size);
        ProgressLines lines(stream, terminal);
        for (int done = 0; done <= 40; ++done) lines.show(done, 40, 40 - done);
        lines.finish();
        ASSERT_EQ(std::fclose(stream), 0);
        const std::string written(text, size);
        std::free(text);
        size_t breaks = 0, returns = 0;
        for (char c : written) {
            breaks += c == '\n';
            returns += c == '\r';
        }
        EXPECT_EQ(breaks, terminal ? 1u : 11u);
        EXPECT_EQ(returns, terminal ? 41u : 0u);
        const std::string last = terminal ? "\rsonavel: block 40 of 40, 40960 of 40960 bytes, "
                                            "100%, about 0:00 left\033[K\n"
                                          : "sonavel: block 40 of 40, 40960 of 40960 bytes, "
                                            "100%, about 0:00 left\n";
        EXPECT_EQ(written.substr(written.size() - last.size()), last) << terminal;
    }
}

} // namespace

} // namespace sonavel
