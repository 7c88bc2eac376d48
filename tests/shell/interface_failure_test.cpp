// A download whose MIDI connection cannot be opened: the box that says the interface cannot be
// reached names the reason on a line of its own, while standard error keeps the connection's text.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "shell/program_run.h"

namespace sonavel {

namespace {

// A TCP port on the loopback that nobody listens on: bound for a moment, then given back.
std::string unused_loopback_port() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0) << strerror(errno);
    EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(fd); // NOLINT(bugprone-unused-return-value): the test's own socket, done with
    return std::to_string(ntohs(address.sin_port));
}

// The rows of the box that starts with "Unable to access", without its frame and padding.
std::vector<std::string> interface_box(const std::string& screens) {
    std::vector<std::string> rows;
    std::istringstream lines(screens);
    for (std::string line; std::getline(lines, line) && rows.size() < 4;) {
        if (rows.empty() && line.find("Unable to access") == std::string::npos) continue;
        const size_t left = line.find("│ ") + std::string("│ ").size();
        const size_t right = line.find_last_not_of(" │", line.rfind("│") - 1);
        rows.push_back(line.substr(left, right + 1 - left));
    }
    return rows;
}

// Root opens what the mode bits and TIOCEXCL forbid; the program then runs as nobody.
std::string unprivileged_prefix() {
    if (geteuid() != 0) return "";
    if (std::system("command -v setpriv >/dev/null") != 0) return "-";
    return "setpriv --reuid=65534 --regid=65534 --clear-groups ";
}

struct FailureCase {
    std::string connection;
    const char* reason;
    std::string errorLine; // standard error's line from the connection, as it was before the box
    bool unprivileged = false;
};

TEST(InterfaceFailure, TheBoxNamesWhyTheConnectionDidNotOpen) {
    ProgramFolder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0); // for a run as nobody
    const std::string fifo = folder.file("locked"), directory = folder.file("directory");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0), 0);
    ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
    // A terminal in exclusive mode: any other open of it is refused as busy.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master) | unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    int held = open(terminal.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(chmod(terminal.c_str(), 0666) | ioctl(held, TIOCEXCL), 0);
    const std::string port = "tcp:127.0.0.1:" + unused_loopback_port();

    const FailureCase cases[] = {
        {"/nonexistent/midi", "No such MIDI device",
         "cannot open /nonexistent/midi: No such file or directory"},
        {directory, "That is a directory, not a MIDI device",
         "cannot open " + directory + ": Is a directory"},
        {port, "Connection refused: nothing listens at that TCP port",
         port + ": Connection refused"},
        {"sim:,fast,vanish=0", "The simulated MIDI interface has gone",
         "the simulated MIDI interface has gone"},
        {fifo, "Permission denied: the user must be in the audio group",
         "cannot open " + fifo + ": Permission denied", true},
        {terminal, "The MIDI device is busy: another program is using it",
         "cannot open " + terminal + ": Device or resource busy", true},
    };
    const std::string prefix = unprivileged_prefix();
    for (const FailureCase& c : cases) {
        if (c.unprivileged && prefix == "-") continue; // root without setpriv opens them all
        SCOPED_TRACE(c.connection);
        std::remove(folder.file("screens").c_str());
        const std::string command = "cd " + folder.path() +
                                    " && echo 'Space Esc' | SONAVEL_SCREEN_LOG=screens " +
                                    (c.unprivileged ? prefix : "") + SONAVEL_BIN " -D '-M" +
                                    c.connection + "' >/dev/null 2>errors";
        EXPECT_EQ(std::system(command.c_str()), 0);
        const std::vector<std::string> expected = {"Unable to access the MPU interface.",
                                                   "Transfer aborted.", c.reason,
                                                   "Press any PC key."};
        EXPECT_EQ(interface_box(folder.read("screens")), expected);
        const std::string errors = folder.read("errors");
        EXPECT_EQ(errors.rfind(c.errorLine + "\n", 0), 0u) << errors;
    }
    close(held);   // NOLINT(bugprone-unused-return-value): the test's own descriptor, done with
    close(master); // NOLINT(bugprone-unused-return-value): the test's own descriptor, done with
}

} // namespace

} // namespace sonavel
