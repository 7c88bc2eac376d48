// The real programs over real operating-system byte streams: fz-sim serving a dump, sonavel
// downloading it with -D -L, and an upload from this process reaching fz-sim byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/dump_maker.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "platform/batch.h"
#include "platform/midi_connection.h"
#include "platform/mpu401_card.h"
#include "platform/pc.h"
#include "shell/midi_interface.h"
#include "shell/program_run.h"
#include "transfer/fz_transfer.h"
#include "transfer/sim_transfer_session.h"
#include "ui/window.h"

namespace sonavel {

namespace {

namespace fs = std::filesystem;

const std::string FzSim = std::string(SONAVEL_BUILD_DIR) + "/fz-sim";

// fz-sim started with these arguments; its first line says where it serves.
struct FzSimProcess {
    pid_t pid = -1;
    std::string where;

    explicit FzSimProcess(const std::vector<std::string>& arguments) {
        int out[2];
        if (pipe(out)) return;
        pid = fork();
        if (pid == 0) {
            if (dup2(out[1], 1) < 0) _exit(127);
            close(out[0]); // NOLINT(bugprone-unused-return-value): the child's copy, not its output
            std::vector<char*> argv = {const_cast<char*>(FzSim.c_str())};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(FzSim.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]); // NOLINT(bugprone-unused-return-value): the child's end, not the test's
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') where += c;
        close(out[0]); // NOLINT(bugprone-unused-return-value): the test's own pipe, done with
    }
    ~FzSimProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Reaps the child; its status is not asked for.
            // NOLINTNEXTLINE(bugprone-unused-return-value)
            waitpid(pid, nullptr, 0);
        }
    }
    // What sonavel's -M takes to reach it.
    std::string connection() const {
        std::istringstream words(where);
        std::string kind, first, second;
        words >> kind >> first >> second;
        if (kind == "tcp") return "tcp:" + first;
        if (kind == "fifo") return second + "," + first; // sonavel reads what fz-sim writes
        return first;
    }
};

std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The listing without its input and output lines, which name where the data came from.
std::string listing_body(const std::string& listing) {
    size_t at = 0;
    for (int line = 0; line < 4 && at != std::string::npos; ++line) at = listing.find('\n', at + 1);
    return at == std::string::npos ? "" : listing.substr(at);
}

struct FzSimProgramTest : testing::Test {
    fs::path dir;
    std::string dump;

    void SetUp() override {
        char name[] = "/tmp/sonavel_fz_sim_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        dump = (dir / "DEMO.FZF").string();
        ASSERT_EQ(write_dump("kind full\nbanks 2\nvoices 5\npcm 2\n"
                             "bank 1 areaCount=2 lowKey=36,60 highKey=59,96 bankName=\"SPLIT\"\n"
                             "bank 2 areaCount=1 bankName=\"PAD\"\n"
                             "voice 1 voiceName=\"BASS\" attack=5\nvoice 5 voiceName=\"BELL\"\n"
                             "effect bendRange=2 masterVolume=99\n",
                             dump),
                  "");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs sonavel in dir with these arguments and key script; what it shows goes to the file
    // output in dir (none: nowhere).
    int sonavel(const std::string& arguments, const std::string& script = "Enter",
                const std::string& output = "") {
        const std::string outputPath = (dir / output).string();
        const std::string to = output.empty() ? "/dev/null" : "'" + outputPath + "'";
        const std::string command = "cd '" + dir.string() + "' && echo '" + script + "' | '" +
                                    SONAVEL_BIN "' " + arguments + " >" + to + " 2>&1";
        return std::system(command.c_str());
    }
};

TEST_F(FzSimProgramTest, DownloadListsLikeTheFileOverEachKindOfStream) {
    ASSERT_EQ(sonavel("-L DEMO.FZF"), 0);
    const std::string fromFile = read_text(dir / "DEMO.fzl");
    ASSERT_NE(listing_body(fromFile), "");
    const std::vector<std::vector<std::string>> transports = {
        {"--tcp", "0"},
        {"--pty"},
        {"--fifo", (dir / "to-sim").string(), (dir / "from-sim").string()}};
    for (const std::vector<std::string>& transport : transports) {
        std::vector<std::string> arguments = transport;
        arguments.push_back("--once");
        arguments.push_back(dump + ",fast");
        FzSimProcess sim(arguments);
        ASSERT_FALSE(sim.where.empty()) << transport[0];
        fs::remove(dir / "MIDI Parameter Transfer.fzl");
        EXPECT_EQ(sonavel("-L -D '-M" + sim.connection() + "'"), 0) << transport[0];
        const std::string downloaded = read_text(dir / "MIDI Parameter Transfer.fzl");
        EXPECT_EQ(listing_body(downloaded), listing_body(fromFile)) << transport[0];
    }
}

TEST_F(FzSimProgramTest, AnInterfaceThatGoesAwayMidDownloadEndsItWithItsMessage) {
    FzSimProcess sim({"--tcp", "0", dump + ",fast,vanish=2000"});
    ASSERT_FALSE(sim.where.empty());
    // The key closes the failure box; the input settings follow, and Esc ends the program there.
    EXPECT_EQ(sonavel("-D '-M" + sim.connection() + "'", "Space Esc", "screen.txt"), 0);
    const std::string screen = read_text(dir / "screen.txt");
    EXPECT_NE(screen.find(" No DATA MIDI received. "), std::string::npos) << screen;
    // The interface stays gone: fz-sim ends every stream it is asked for, however long it takes to
    // get to it; only the stream's end ends the reads.
    std::string error;
    MidiConnection* again = midi_open_connection(sim.connection().c_str(), &error);
    ASSERT_NE(again, nullptr) << error;
    uint8_t byte;
    while (!again->gone) midi_read(again, &byte, 1, 100000);
    EXPECT_TRUE(again->gone);
    midi_close_connection(again);
}

TEST_F(FzSimProgramTest, AnUploadReachesTheSimulatorByteForByte) {
    const std::string saved = (dir / "upload.bin").string();
    FzSimProcess sim({"--tcp", "0", "--save", saved, dump + ",fast"});
    ASSERT_FALSE(sim.where.empty());
    batch_reset("Enter");
    if (!baseWindow) make_base_window();
    select_window(baseWindow);
    std::string error;
    MidiConnection* connection = midi_open_connection(sim.connection().c_str(), &error);
    ASSERT_NE(connection, nullptr) << error;
    mpu401_card_attach(connection, Mpu401DefaultBase);
    ASSERT_TRUE(open_midi_interface());
    clear_parameter_image();
    ASSERT_TRUE(fz_download());
    pc_set_tick_source(fast_ticks);
    // Changed here, so that what arrives is the upload's and not the sampler's own data.
    parameterImage.bytes[1024 + 642] = 'X';
    const std::vector<uint8_t> image(parameterImage.bytes, parameterImage.bytes + 4 * 1024);
    ASSERT_TRUE(fz_upload());
    pc_set_tick_source(nullptr);
    mpu401_card_detach();
    if (baseWindow && baseWindow->above) close_window(baseWindow->above);
    batch_finish();
    std::string received;
    for (int wait = 0; wait < 200 && (received = read_text(saved)).size() < image.size(); ++wait)
        usleep(10000);
    EXPECT_EQ(std::vector<uint8_t>(received.begin(), received.end()), image);
}

// Without the screen, straight over the connection: the parameter blocks and then the sample
// blocks, the whole file, announced in the OPEN.
TEST_F(FzSimProgramTest, AnUploadWithTheSampleBlocksReachesTheSimulatorWithoutTheScreen) {
    ASSERT_EQ(write_dump("kind full\nbanks 2\nvoices 5\npcm 6\nheader openCount=6\n"
                         "voice 5 voiceName=\"BELL\"\n",
                         (dir / "FULL.FZF").string()),
              "");
    const std::string saved = (dir / "upload.bin").string();
    FzSimProcess sim({"--tcp", "0", "--save", saved, "--once", dump + ",fast"});
    ASSERT_FALSE(sim.where.empty());
    EXPECT_EQ(sonavel("-Uw FULL.FZF '-M" + sim.connection() + "'"), 0);
    const std::string file = read_text(dir / "FULL.FZF");
    std::string received;
    for (int wait = 0; wait < 200 && (received = read_text(saved)).size() < file.size(); ++wait)
        usleep(10000);
    EXPECT_EQ(received, file);
}

TEST(FzSimProgram, ATcpPortThatIsNoNumberIsRefused) {
    for (const char* port : {"abc", "12x", "-1", "70000", ""}) {
        const std::string command = "'" + FzSim + "' --tcp '" + port + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << port;
        EXPECT_EQ(WEXITSTATUS(status), 2) << port;
    }
}

// A dump path with ',' and '@' reaches the simulator through backslashes, in -Msim: and in fz-sim.
TEST_F(FzSimProgramTest, DumpPathsWithCommaAndAtAreEscaped) {
    ASSERT_EQ(sonavel("-L DEMO.FZF"), 0);
    const std::string fromFile = listing_body(read_text(dir / "DEMO.fzl"));
    fs::copy_file(dump, dir / "a,b@c.FZF");
    const std::string escaped = (dir / "a\\,b\\@c.FZF").string() + ",fast";
    EXPECT_EQ(sonavel("-L -D '-Msim:" + escaped + "'"), 0);
    EXPECT_EQ(listing_body(read_text(dir / "MIDI Parameter Transfer.fzl")), fromFile);
    fs::remove(dir / "MIDI Parameter Transfer.fzl");
    FzSimProcess sim({"--tcp", "0", "--once", escaped});
    ASSERT_FALSE(sim.where.empty());
    EXPECT_EQ(sonavel("-L -D '-M" + sim.connection() + "'"), 0);
    EXPECT_EQ(listing_body(read_text(dir / "MIDI Parameter Transfer.fzl")), fromFile);
}

// While one peer is served, a second one that connects is told so and closed.
TEST_F(FzSimProgramTest, ASecondTcpPeerIsToldItIsBusy) {
    FzSimProcess sim({"--tcp", "0", dump + ",fast"});
    ASSERT_FALSE(sim.where.empty());
    std::string error;
    MidiConnection* first = midi_open_connection(sim.connection().c_str(), &error);
    ASSERT_NE(first, nullptr) << error;
    const std::string command =
        "exec 3<>/dev/tcp/127.0.0.1/" + sim.where.substr(sim.where.rfind(':') + 1) + "; cat <&3";
    const std::string second = command_output("bash -c '" + command + "'");
    EXPECT_EQ(second, "fz-sim: busy with another peer\n");
    midi_close_connection(first);
}

TEST(FzSimProgram, ASaveFileThatCannotBeWrittenIsRefusedAtTheStart) {
    char name[] = "/tmp/sonavel_fz_sim_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path dir = name;
    for (const fs::path& target : {dir / "no" / "such", dir}) {
        const std::string command =
            "'" + FzSim + "' --save '" + target.string() + "' --tcp 0 2>&1 >/dev/null";
        const std::string err = command_output(command + "; echo status $?");
        EXPECT_NE(err.find("fz-sim: cannot write " + target.string() + ": "), std::string::npos)
            << err;
        EXPECT_NE(err.find("status 2"), std::string::npos) << err;
    }
    fs::remove_all(dir);
}

} // namespace

} // namespace sonavel
