// A signal that ends the program in a real terminal leaves the terminal as it was before: the same
// modes (stty -g), the normal screen, mouse reporting off.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "terminal/tmux_session.h"

namespace {
const std::string demo = std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF";

TEST(TerminalSignal, TheTerminalIsAsBeforeAfterEverySignalThatEndsTheProgram) {
    if (!TmuxSession::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},   {"SIGINT", SIGINT},
                 {"SIGQUIT", SIGQUIT}, {"SIGSEGV", SIGSEGV}, {"SIGABRT", SIGABRT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession session;
        ASSERT_FALSE(session.folder().empty());
        session.start(SONAVEL_BIN " '" + demo + "'");
        ASSERT_TRUE(session.wait_for_all({"Effect Data:", "╚══════════════╝"})) << session.screen();
        ASSERT_EQ(session.display("#{mouse_any_flag}#{alternate_on}"), "11");
        int pid = session.program_pid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, c.signal), 0);
        EXPECT_TRUE(session.wait_for_exit(std::to_string(128 + c.signal))) << session.screen();
        std::string before = session.modes("before");
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(session.modes("after"), before);
        EXPECT_EQ(session.screen().find("Effect Data:"), std::string::npos) << session.screen();
        EXPECT_EQ(session.display("#{mouse_any_flag}#{alternate_on}"), "00");
    }
}
} // namespace
