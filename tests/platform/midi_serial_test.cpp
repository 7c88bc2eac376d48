// A serial MIDI port is a terminal device run raw at 31,250 baud, a rate that only termios2 can
// set. A pseudo-terminal keeps the settings it is given, so it stands in for the serial adapter.
#include <asm/termbits.h>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/midi_connection_kinds.h"

namespace sonavel {

namespace {

termios2 settings_of(int fd) {
    termios2 settings{};
    EXPECT_EQ(ioctl(fd, TCGETS2, &settings), 0);
    return settings;
}

TEST(MidiSerial, RunsATerminalRawAtTheMidiRate) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int port = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(port, 0);
    // A cooked terminal at 9600 baud with seven data bits and parity, as a login line might be.
    termios2 cooked = settings_of(port);
    cooked.c_cflag = (cooked.c_cflag & ~(CBAUD | CSIZE)) | B9600 | CS7 | PARENB;
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    cooked.c_iflag |= ICRNL | IXON;
    cooked.c_oflag |= OPOST;
    ASSERT_EQ(ioctl(port, TCSETS2, &cooked), 0);

    std::string error;
    ASSERT_TRUE(midi_serial_configure(port, &error)) << error;
    const termios2 midi = settings_of(port);
    EXPECT_EQ(midi.c_cflag & CBAUD, unsigned(BOTHER));
    EXPECT_EQ(midi.c_ospeed, 31250u);
    EXPECT_EQ(midi.c_ispeed, 31250u);
    EXPECT_EQ(midi.c_cflag & (CSIZE | PARENB | CSTOPB), unsigned(CS8));
    EXPECT_EQ(midi.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(midi.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(midi.c_oflag & OPOST, 0u);
    close(port);   // NOLINT(bugprone-unused-return-value): the test's own descriptor, done with
    close(master); // NOLINT(bugprone-unused-return-value): the test's own descriptor, done with
}

TEST(MidiSerial, ADeviceThatIsNoTerminalIsRefused) {
    const int fd = open("/dev/null", O_RDWR);
    ASSERT_GE(fd, 0);
    std::string error;
    EXPECT_FALSE(midi_serial_configure(fd, &error));
    EXPECT_EQ(error.rfind("cannot read the serial settings: ", 0), 0u) << error;
    close(fd); // NOLINT(bugprone-unused-return-value): the test's own descriptor, done with
}

} // namespace

} // namespace sonavel
