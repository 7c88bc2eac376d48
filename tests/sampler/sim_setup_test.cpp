#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/dump_maker.h"
#include "sampler/sim_setup.h"

namespace sonavel {

namespace {

struct SimSetupTest : testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        char name[] = "/tmp/sim_setup_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dump(const std::string& description) {
        const std::string path = (dir / "dump.fzf").string();
        EXPECT_EQ(write_dump(description, path), "");
        return path;
    }
};

TEST_F(SimSetupTest, LoadsTheParameterBlocksOfADumpButNoSampleBlocks) {
    const std::string path =
        dump("kind full\nbanks 2\nvoices 5\npcm 3\nbank 2 bankName=\"SECOND\"\nvoice 5 attack=9\n");
    MidiCable cable;
    std::string error;
    ASSERT_TRUE(fz_sim_configure(cable, path.c_str(), &error)) << error;
    const FzSimulator& sim = cable.sampler;
    EXPECT_EQ(sim.kind, 0);
    EXPECT_EQ(sim.bankCount, 2);
    EXPECT_EQ(sim.voiceCount, 5);
    ASSERT_EQ(sim.memory.size(), 5u * 1024); // what a download of 2 banks and 5 voices carries
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sim.memory[1024 + 642]), 6), "SECOND");
    EXPECT_EQ(sim.memory[2048 + 4 * 256 + 164], 9);
    for (size_t i = 4 * 1024; i < sim.memory.size(); ++i) ASSERT_EQ(sim.memory[i], 0) << i;
    EXPECT_EQ(cable.byteMicroseconds, WireByteMicroseconds);
}

// The sampler takes a dump of any version, and as much of it as the file and its memory hold; only
// a file that is no dump at all is refused.
TEST_F(SimSetupTest, TakesWhatADumpHoldsAndRefusesWhatIsNoDump) {
    const struct {
        const char* description; // null: no such file
        const char* error;       // after the path; null: loaded
        size_t loaded;           // bytes of the file in the memory
    } cases[] = {
        {nullptr, "cannot open ", 0},
        {"kind voice\ntruncate 1000", " is no dump file", 0},
        {"kind voice\nheader magic2=0", " is no dump file", 0},
        {"kind bank\nvoices 4\nbank 1 bankName=\"OLD\"\nheader version=2", nullptr, 2 * 1024},
        {"kind full\nbanks 2\nvoices 5\nbank 2 bankName=\"SECOND\"\ntruncate 2500", nullptr, 2500},
        {"kind full\npcm 40\nheader bankCount=2 voiceCount=96", nullptr, 25 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description ? c.description : "no such file");
        const std::string path = c.description ? dump(c.description) : (dir / "none").string();
        FzSimulator sim;
        std::string error;
        const bool loaded = fz_sim_load_dump(sim, path.c_str(), false, &error);
        if (c.error) {
            EXPECT_FALSE(loaded);
            const bool before = std::string(c.error).back() == ' '; // the path follows the words
            EXPECT_EQ(error, before ? c.error + path : path + c.error);
            continue;
        }
        ASSERT_TRUE(loaded) << error;
        std::ifstream in(path, std::ios::binary);
        std::vector<char> file(sim.memory.size());
        in.read(file.data(), std::streamsize(file.size()));
        for (size_t i = 0; i < sim.memory.size(); ++i)
            ASSERT_EQ(sim.memory[i], i < c.loaded ? uint8_t(file[i]) : 0) << i;
    }
}

TEST_F(SimSetupTest, OptionsSetFaultsCableAndAnnouncedCounts) {
    const std::string setup =
        dump("kind bank\nvoices 1\n") +
        ",fast,channel=16,badsum=4,from=17,random=5,seed=9,erropen,errdata=10,silent=30,noise,"
        "foreign,unplug=500,vanish=700,banks=20,voices=64";
    MidiCable cable;
    std::string error;
    ASSERT_TRUE(fz_sim_configure(cable, setup.c_str(), &error)) << error;
    const FzSimFaults& f = cable.sampler.faults;
    EXPECT_EQ(cable.byteMicroseconds, 0);
    EXPECT_EQ(cable.unplugAfter, 500);
    EXPECT_EQ(cable.vanishAfter, 700);
    EXPECT_EQ(cable.sampler.channel, 15);
    EXPECT_EQ(cable.sampler.kind, 2);
    EXPECT_EQ(f.badChecksums, 4);
    EXPECT_EQ(f.faultFrom, 17);
    EXPECT_EQ(f.randomBadPercent, 5);
    EXPECT_EQ(f.seed, 9u);
    EXPECT_TRUE(f.errToOpen);
    EXPECT_EQ(f.errToData, 10);
    EXPECT_EQ(f.silentAfter, 30);
    EXPECT_TRUE(f.channelNoise);
    EXPECT_TRUE(f.foreignSysex);
    EXPECT_EQ(cable.sampler.memory.size(), size_t(1 + 20 + 16) * 1024);
}

TEST_F(SimSetupTest, RefusesWhatItCannotUse) {
    const std::string good = dump("kind voice\n");
    const std::string bad = (dir / "none.fzv").string();
    EXPECT_EQ(write_dump("kind voice\nheader magic1=0x1234\n", (dir / "odd.fzv").string()), "");
    const std::string cases[] = {
        bad,
        (dir / "odd.fzv").string(),
        good + ",channel=17",
        good + ",channel=x",
        good + ",random=101",
        good + ",louder",
        good + ",badsum=-1",
    };
    for (const std::string& setup : cases) {
        MidiCable cable;
        std::string error;
        EXPECT_FALSE(fz_sim_configure(cable, setup.c_str(), &error)) << setup;
        EXPECT_FALSE(error.empty()) << setup;
    }
    MidiCable empty;
    std::string error;
    ASSERT_TRUE(fz_sim_configure(empty, ",fast", &error)) << error;
    EXPECT_EQ(empty.sampler.memory.size(), 2u * 1024);
}

} // namespace

} // namespace sonavel
