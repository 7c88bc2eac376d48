// The emulated card over real OS byte streams, with the far side played by the test itself.
#include "platform/midi_connection.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mpu/mpu.h"
#include "platform/batch.h"
#include "platform/midi_card_setup.h"
#include "platform/midi_test_bytes.h"
#include "platform/mpu401_card.h"
#include "platform/port_bus.h"
#include "ui/window.h"

namespace sonavel {

namespace {

// The far side of a stream: where the sampler would read and write.
struct FarEnd {
    std::string connectionName;
    int in = -1, out = -1; // in: what the card sent; out: towards the card
    std::string directory;

    ~FarEnd() {
        // NOLINTNEXTLINE(bugprone-unused-return-value): the test's own descriptor, done with
        if (out != in && out >= 0) close(out);
        // NOLINTNEXTLINE(bugprone-unused-return-value): the test's own descriptor, done with
        if (in >= 0) close(in);
        if (!directory.empty()) std::system(("rm -rf " + directory).c_str());
    }
    void hang_up() {
        // NOLINTNEXTLINE(bugprone-unused-return-value): the test's own descriptor, done with
        if (out != in) close(out);
        close(in); // NOLINT(bugprone-unused-return-value): the test's own descriptor, done with
        in = out = -1;
    }
};

enum StreamKind { Pty, FifoPair, Tcp };

void open_pty(FarEnd* far) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    far->in = far->out = master;
    far->connectionName = ptsname(master);
}

void open_fifo_pair(FarEnd* far) {
    char pattern[] = "/tmp/sonavel-midi-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    far->directory = pattern;
    std::string toCard = far->directory + "/to-card", fromCard = far->directory + "/from-card";
    ASSERT_EQ(mkfifo(toCard.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(fromCard.c_str(), 0600), 0);
    far->out = open(toCard.c_str(), O_RDWR);
    far->in = open(fromCard.c_str(), O_RDWR);
    far->connectionName = toCard + "," + fromCard;
}

// Listens, lets the connection be made, then accepts it.
int listen_on_loopback(FarEnd* far) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    far->connectionName = "tcp:127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    return listener;
}

// Up to and including the first F7 the card sent; empty when nothing comes within two seconds.
std::string far_receive_sysex(int fd) {
    std::vector<uint8_t> bytes;
    while (bytes.empty() || bytes.back() != 0xF7) {
        pollfd p = {fd, POLLIN, 0};
        uint8_t b;
        if (poll(&p, 1, 2000) != 1 || read(fd, &b, 1) != 1) return "";
        bytes.push_back(b);
    }
    return hex_text(bytes);
}

void far_send(int fd, const char* text) {
    std::vector<uint8_t> bytes = hex_bytes(text);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

class MidiStreamTest : public ::testing::TestWithParam<StreamKind> {
  protected:
    void SetUp() override {
        batch_reset("x");
        make_base_window();
    }
    void TearDown() override {
        mpu401_card_detach();
        batch_finish();
    }

    // Opens the stream of this test's kind and puts the card on it.
    void connect(FarEnd* far) {
        int listener = -1;
        switch (GetParam()) {
        case Pty:
            open_pty(far);
            break;
        case FifoPair:
            open_fifo_pair(far);
            break;
        case Tcp:
            listener = listen_on_loopback(far);
            ASSERT_GE(listener, 0);
            break;
        }
        std::string error;
        MidiConnection* connection = midi_open_connection(far->connectionName.c_str(), &error);
        ASSERT_NE(connection, nullptr) << error;
        if (listener >= 0) {
            far->in = far->out = accept(listener, nullptr, nullptr);
            // NOLINTNEXTLINE(bugprone-unused-return-value): the test's own descriptor, done with
            close(listener);
        }
        mpu401_card_attach(connection, 0x330);
    }
};

TEST_P(MidiStreamTest, CarriesTheBlockProtocolBothWaysAndGoesSilentWhenTheFarSideGoes) {
    FarEnd far;
    connect(&far);
    ASSERT_EQ(mpu_open(0x330), MpuOpenResult::Opened);

    const uint8_t request[] = {0xF0, 0x44, 0x02, 0x00, 0x70, 0x7F, 0x00, 0x01, 0xF7};
    mpu_send_sysex(request);
    EXPECT_EQ(far_receive_sysex(far.in), "F0 44 02 00 70 7F 00 01 F7");

    far_send(far.out, "90 3C 40 F0 44 02 00 70 72 F7");
    uint8_t buffer[MpuMessageSize];
    ASSERT_EQ(mpu_read_message(buffer), 4);
    EXPECT_EQ(hex_text(std::vector(buffer, buffer + 4)), "00 90 3C 40");
    ASSERT_EQ(mpu_read_message(buffer), 8);
    EXPECT_EQ(buffer[6], 0x72);

    far.hang_up();
    mpu_send_sysex(request);
    EXPECT_EQ(mpu_read_message(buffer), 0);
    // A FIFO has no end to detect (the card holds both ends open); the others lose the interface.
    EXPECT_EQ(mpu_open(0x330),
              GetParam() == FifoPair ? MpuOpenResult::Opened : MpuOpenResult::NoAnswer);
}

std::string stream_name(const ::testing::TestParamInfo<StreamKind>& info) {
    static const char* const names[] = {"Pty", "FifoPair", "Tcp"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Kinds, MidiStreamTest, ::testing::Values(Pty, FifoPair, Tcp), stream_name);

MidiConnection* open_recorded(const char* argument, std::string* error) {
    *error = std::string("asked for ") + argument;
    return nullptr;
}

TEST(MidiConnection, ConnectionNamesThatCannotOpenSayWhy) {
    struct {
        const char* connectionName;
        const char* error;
        MidiFailureKind kind;
        int errorNumber;
    } const cases[] = {
        {"xyz:1", "unknown MIDI connection kind \"xyz\"", MidiFailureKind::UnknownKind, 0},
        {"/nonexistent/midi", "cannot open /nonexistent/midi: No such file or directory",
         MidiFailureKind::System, ENOENT},
        {"/", "cannot open /: Is a directory", MidiFailureKind::System, EISDIR},
        {"tcp:localhost", "tcp:localhost: HOST:PORT expected", MidiFailureKind::BadName, 0},
        {"hw:99,0,0", "cannot open hw:99,0,0", MidiFailureKind::System, ENODEV},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(midi_open_connection(c.connectionName, &error), nullptr) << c.connectionName;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(midi_open_failure().kind, c.kind) << c.connectionName;
        EXPECT_EQ(midi_open_failure().errorNumber, c.errorNumber) << c.connectionName;
        EXPECT_EQ(midi_open_failure().text, error);
    }
    FarEnd closed;
    // NOLINTNEXTLINE(bugprone-unused-return-value): the test's own descriptor, done with
    close(listen_on_loopback(&closed)); // a port that nobody listens on any more
    std::string error;
    EXPECT_EQ(midi_open_connection(closed.connectionName.c_str(), &error), nullptr);
    EXPECT_EQ(error, closed.connectionName + ": Connection refused");
    EXPECT_EQ(midi_open_failure().errorNumber, ECONNREFUSED);

    // A kind registered elsewhere says why only in its text.
    midi_register_connection_kind("rec", open_recorded);
    EXPECT_EQ(midi_open_connection("rec:some/file.fzf", &error), nullptr);
    EXPECT_EQ(error, "asked for some/file.fzf");
    EXPECT_EQ(midi_open_failure().kind, MidiFailureKind::Other);

    MidiConnection* opened = midi_open_connection("/dev/null", &error);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(midi_open_failure().kind, MidiFailureKind::None) << "an open clears the record";
    midi_close_connection(opened);
}

TEST(MidiCardSetup, CardAppearsAtTheChosenBaseOnFirstUse) {
    batch_reset("");
    EXPECT_FALSE(midi_select_connection("/dev/null@3x0"));

    FarEnd far;
    open_pty(&far);
    EXPECT_TRUE(midi_select_connection((far.connectionName + "@300").c_str()));
    EXPECT_EQ(port_in(0x331), 0xFF) << "nothing at the default base";
    mpu_set_port(0x300);
    EXPECT_TRUE(mpu_command(0xFF));

    setenv("SONAVEL_MIDI", "/nonexistent/midi@320", 1);
    EXPECT_TRUE(midi_select_connection(""));
    unsetenv("SONAVEL_MIDI");
    EXPECT_EQ(port_in(0x301), 0xFF) << "the earlier card is gone";
    EXPECT_EQ(port_in(0x321), 0xFF);
    ASSERT_EQ(batch_messages().size(), 1u);
    EXPECT_EQ(batch_messages()[0], "cannot open /nonexistent/midi: No such file or directory");
    port_remove(0x320);
    port_remove(0x321);
    mpu_set_port(0x330);
    batch_finish();
}

} // namespace

} // namespace sonavel
