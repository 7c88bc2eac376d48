#include <gtest/gtest.h>

#include <string>

#include "input/batch_session.h"
#include "mpu/mpu.h"
#include "session/shell_state.h"
#include "shell/input_settings.h"

namespace sonavel {

namespace {

struct InputSettings : BatchSession {
    void SetUp() override {
        shellState = ShellState{};
        mpu_set_port(0x330);
    }

    // Runs the menu once; the exit status when it ended the program, -1 when it returned.
    int run(const std::string& script) {
        start(script);
        try {
            input_settings_menu();
        } catch (const BatchExit& exit) {
            return exit.status;
        }
        return -1;
    }
};

TEST_F(InputSettings, ThePanelShowsPortChannelAndType) {
    run("Esc");
    ASSERT_FALSE(batch_screen_log().empty());
    const std::string& screen = batch_screen_log().front();
    EXPECT_NE(screen.find(" MIDI Port:    0330"), std::string::npos);
    EXPECT_NE(screen.find(" MIDI Channel:    1"), std::string::npos);
    EXPECT_NE(screen.find(" Default Type: .FZP"), std::string::npos);
}

TEST_F(InputSettings, TheGapAfterMidiMessagesIsSetInMilliseconds) {
    for (const auto& [script, gap] :
         {std::pair{"g 2 5 Enter", 25}, {"g 1 0 0 0 Enter", 1000}, {"g Esc", 0}}) {
        shellState.midiGapMs = 0;
        EXPECT_EQ(run(script), -1) << script;
        EXPECT_EQ(shellState.midiGapMs, gap) << script;
    }
}

TEST_F(InputSettings, EachChoiceChangesItsSettingOrEndsTheProgram) {
    const struct {
        const char* script;
        int exitStatus; // -1: the menu returned
        bool download, fileGiven;
        const char* baseName;
        int channel;
        const char* type;
        int port;
    } cases[] = {
        {"Enter", -1, 1, 0, DownloadInputName, 0, ".FZP", 0x330},
        {"Down Enter \"BANK1\" Enter", -1, 0, 1, "BANK1", 0, ".FZP", 0x330},
        {"Down Enter Esc", -1, 0, 0, DownloadInputName, 0, ".FZP", 0x330},
        {"Down Enter Enter", -1, 0, 0, DownloadInputName, 0, ".FZP", 0x330},
        {"Down Down Enter 1 2 Enter", -1, 0, 0, DownloadInputName, 11, ".FZP", 0x330},
        {"Down Down Enter 1 7 Enter 9 Enter", -1, 0, 0, DownloadInputName, 8, ".FZP", 0x330},
        {"Down Down Enter Esc", -1, 0, 0, DownloadInputName, 0, ".FZP", 0x330},
        {"Down Down Down Enter Down Down Enter", -1, 0, 0, DownloadInputName, 0, ".FZB", 0x330},
        {"Down Down Down Enter End Enter", -1, 0, 0, DownloadInputName, 0, ".FZE", 0x330},
        {"Down Down Down Enter Esc", 0, 0, 0, DownloadInputName, 0, ".FZP", 0x330},
        {"Up Up Enter 3 0 0 Enter", -1, 0, 0, DownloadInputName, 0, ".FZP", 0x300},
        {"Up Up Enter 3 3 G Enter", -1, 0, 0, DownloadInputName, 0, ".FZP", 0x33},
        {"Up Up Enter x Enter 2 a 0 Enter", -1, 0, 0, DownloadInputName, 0, ".FZP", 0x2A0},
        {"Up Up Enter Esc", -1, 0, 0, DownloadInputName, 0, ".FZP", 0x330},
        {"Up Enter", 0, 0, 0, DownloadInputName, 0, ".FZP", 0x330},
        {"Esc", 0, 0, 0, DownloadInputName, 0, ".FZP", 0x330},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        EXPECT_EQ(run(c.script), c.exitStatus);
        EXPECT_EQ(shellState.downloadRequested, c.download);
        EXPECT_EQ(shellState.inputFileGiven, c.fileGiven);
        EXPECT_EQ(shellState.inputBaseName, c.baseName);
        EXPECT_EQ(shellState.transferChannel, c.channel);
        EXPECT_STREQ(shellState.defaultInputType, c.type);
        EXPECT_EQ(shellState.mpuPortBase, c.port);
        if (c.exitStatus < 0) {
            EXPECT_EQ(topWindow, baseWindow);
        }
    }
}

TEST_F(InputSettings, AWrongPortIsAskedAgain) {
    run("Up Up Enter x Enter Esc");
    EXPECT_TRUE(shown(" Please enter a hex port address: "));
    EXPECT_EQ(shellState.mpuPortBase, 0x330);
}

} // namespace

} // namespace sonavel
