// Upload and download from the command prompt in a real terminal, against the simulated sampler
// inside the program: the demo full dump goes up, and a download brings it back in place of the
// bank dump the sampler held.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/program_run.h"
#include "terminal/tmux_session.h"

namespace sonavel {

namespace {
const std::string examples = std::string(SONAVEL_SOURCE_DIR) + "/examples/";

// The demo in the terminal, its MIDI device a name that does not exist: true once its first page
// shows.
bool start_without_device(TmuxSession& session) {
    std::filesystem::copy_file(examples + "DEMO.FZF", session.folder() + "/DEMO.FZF");
    session.start(SONAVEL_BIN " -M/nonexistent/midi DEMO.FZF");
    return session.wait_for("Effect Data:");
}

// Esc, then y to the question: true when the program ends with status 0.
bool leave(TmuxSession& session) {
    session.keys("Escape");
    if (!session.wait_for("═ Leaving Sonavel ═")) return false;
    session.keys("y");
    return session.wait_for_exit("0");
}

TEST(TransferWalk, TheDemoGoesUpAndComesBackDown) {
    if (!TmuxSession::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession session;
    for (const char* name : {"DEMO.FZF", "BANK.FZB"})
        std::filesystem::copy_file(examples + name, session.folder() + "/" + name);
    session.start(SONAVEL_BIN " -Msim:BANK.FZB,fast DEMO.FZF");
    ASSERT_TRUE(session.wait_for_all({"Effect Data:", "║ P agM cw  01 ║"})) << session.screen();

    // "u" asks before it replaces the sampler's data, then whether to send the sample blocks too,
    // and says when it is done; the prompt then takes "d" and asks before the data in memory is
    // replaced.
    session.keys("u");
    ASSERT_TRUE(session.wait_for(" The sampler's parameters will be replaced."))
        << session.screen();
    session.keys("y");
    ASSERT_TRUE(session.wait_for(" Send them too [Y or N]? ")) << session.screen();
    session.keys("n");
    ASSERT_TRUE(session.wait_for(" Parameters sent to the FZ. ")) << session.screen();
    session.keys("d");
    ASSERT_TRUE(session.wait_for(" Continue [Y or N]? ")) << session.screen();
    session.keys("y");
    ASSERT_TRUE(session.wait_for(" Parameters transfered. ")) << session.screen();
    session.keys("Space");
    ASSERT_TRUE(session.wait_for_all({"Input from FZ-1/10M (MIDI channel 1)",
                                      "Full Dump Parameters: 3 Banks, 8 Voices.",
                                      "Effect Data:", "║ P agM cw  01 ║"}))
        << session.screen();
    session.keys("NPage");
    ASSERT_TRUE(session.wait_for("GRAND SPLIT")) << session.screen();

    // Esc and "y" leave; the "y" goes once the dialog is up, or the terminal would send Alt-Y.
    EXPECT_TRUE(leave(session)) << session.screen();
}

// The whole memory comes down in a real terminal when the question is answered yes, and saves as
// the sampler's dump: the demo's bytes, the header word at offset 12 now counting its samples.
TEST(TransferWalk, TheSampleBlocksComeDownWhenAsked) {
    if (!TmuxSession::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession session;
    std::filesystem::copy_file(examples + "DEMO.FZF", session.folder() + "/DEMO.FZF");
    session.start(SONAVEL_BIN " -D -Msim:DEMO.FZF,samples,fast");
    ASSERT_TRUE(session.wait_for(" Receive them too [Y or N]? ")) << session.screen();
    EXPECT_NE(session.screen().find(" The FZ also sends 117 sample blocks (about 1.4 minutes)."),
              std::string::npos)
        << session.screen();
    session.keys("y");
    ASSERT_TRUE(session.wait_for_all({"Full Dump Parameters: 3 Banks, 8 Voices.", "Effect Data:"}))
        << session.screen();
    session.keys("s");
    ASSERT_TRUE(session.wait_for("║ Output Filename?")) << session.screen();
    session.type("BACK\r");
    ASSERT_TRUE(session.wait_for(" Saved as BACK.FZF. ")) << session.screen();
    std::string saved = read_file_text(session.folder() + "/BACK.FZF");
    std::string demo = read_file_text(examples + "DEMO.FZF");
    ASSERT_EQ(saved.size(), demo.size());
    EXPECT_EQ(saved.substr(1012, 2), std::string("\x75\x00", 2)); // 117
    demo.replace(1012, 2, saved.substr(1012, 2));
    EXPECT_TRUE(saved == demo);
    EXPECT_TRUE(leave(session)) << session.screen();
}

TEST(TransferWalk, AnUploadWithoutTheDeviceSaysWhy) {
    if (!TmuxSession::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession session;
    ASSERT_TRUE(start_without_device(session)) << session.screen();
    session.keys("u");
    ASSERT_TRUE(session.wait_for(" Continue [Y or N]? ")) << session.screen();
    session.keys("y");
    ASSERT_TRUE(session.wait_for(" Send them too [Y or N]? ")) << session.screen();
    session.keys("n");
    ASSERT_TRUE(session.wait_for(" Unable to access the MPU interface. ")) << session.screen();
    const PaneSpot box = find_on_screen(session.screen(), " Unable to access the MPU interface. ");
    EXPECT_NE(session.row(box.row + 2).find("│ No such MIDI device "), std::string::npos)
        << session.screen();
    EXPECT_NE(session.row(box.row + 3).find("│ Press any PC key. "), std::string::npos)
        << session.screen();
    session.keys("Space");
    ASSERT_TRUE(session.wait_until([](const std::string& screen) {
        return screen.find("Unable to access") == std::string::npos;
    })) << session.screen();
    EXPECT_TRUE(leave(session)) << session.screen();
}
// A download that cannot reach the interface leaves the demo in place: its box closes onto the
// page it was asked from, and the demo's banks follow.
TEST(TransferWalk, ADownloadWithoutTheDeviceKeepsTheData) {
    if (!TmuxSession::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession session;
    ASSERT_TRUE(start_without_device(session)) << session.screen();
    session.keys("d");
    ASSERT_TRUE(session.wait_for(" Continue [Y or N]? ")) << session.screen();
    session.keys("y");
    ASSERT_TRUE(session.wait_for(" Unable to access the MPU interface. ")) << session.screen();
    session.keys("Space");
    ASSERT_TRUE(session.wait_until([](const std::string& screen) {
        return screen.find("Unable to access") == std::string::npos &&
               screen.find("Effect Data:") != std::string::npos &&
               screen.find("║ P agM cw  01 ║") != std::string::npos;
    })) << session.screen();
    session.keys("NPage");
    ASSERT_TRUE(session.wait_for("GRAND SPLIT")) << session.screen();
    EXPECT_TRUE(leave(session)) << session.screen();
}

} // namespace

} // namespace sonavel
