// The emulated MPU-401 card over a pseudo-terminal: how long the driver's empty wait of 4095 status
// reads takes (aim: a tenth of a second, as on a real card), and how soon a byte that arrives
// during such a wait is seen, against a plain poll and read of the same pseudo-terminal measured in
// the same run.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_support.h"
#include "mpu/mpu.h"
#include "platform/midi_connection.h"
#include "platform/mpu401_card.h"

using namespace sonavel;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Writes one byte to fd after a pause, so that it arrives while the reader waits; *sent is when.
std::thread send_later(int fd, Clock::time_point* sent) {
    return std::thread([fd, sent] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        uint8_t note = 0xF6; // tune request: a whole message in one byte, FF F6 on the host side
        *sent = Clock::now();
        if (write(fd, &note, 1) != 1) std::perror("write");
    });
}

} // namespace

int main() {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) || unlockpt(master)) {
        std::perror("pseudo-terminal");
        return 1;
    }
    std::string error;
    MidiConnection* connection = midi_open_connection(ptsname(master), &error);
    if (!connection) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    mpu401_card_attach(connection, 0x330);
    mpu_set_port(0x330);
    if (!mpu_command(0xFF) || !mpu_command(0x38)) {
        std::fprintf(stderr, "the card did not answer\n");
        return 1;
    }

    std::vector<double> waits;
    for (int i = 0; i < 10; ++i) {
        Clock::time_point start = Clock::now();
        mpu_wait_input();
        waits.push_back(seconds_since(start));
    }
    std::printf("empty wait of %d status reads: %.3f s, %.2f x the aim of 0.100 s\n", MpuPollLimit,
                median(waits), median(waits) / 0.1);

    // The same arrival seen by a plain poll on the far side's partner, then through the card.
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
    std::vector<double> plain, card;
    for (int i = 0; i < 20; ++i) {
        Clock::time_point sent;
        std::thread sender = send_later(master, &sent);
        pollfd p = {slave, POLLIN, 0};
        // The read after it says whether the byte came.
        // NOLINTNEXTLINE(bugprone-unused-return-value)
        poll(&p, 1, 1000);
        uint8_t byte;
        if (read(slave, &byte, 1) != 1) std::perror("read");
        Clock::time_point seen = Clock::now();
        sender.join();
        plain.push_back(std::chrono::duration<double>(seen - sent).count());
    }
    close(slave); // NOLINT(bugprone-unused-return-value): the benchmark's own terminal, done with
    for (int i = 0; i < 20; ++i) {
        Clock::time_point sent;
        std::thread sender = send_later(master, &sent);
        uint8_t message[MpuMessageSize];
        while (mpu_read_message(message) == 0) {
        }
        Clock::time_point seen = Clock::now();
        sender.join();
        card.push_back(std::chrono::duration<double>(seen - sent).count());
    }
    double base = median(plain), through = median(card);
    std::printf(
        "a byte arriving during a wait: seen after %.0f us through the card, %.0f us by a plain "
        "poll, %.2f x\n",
        through * 1e6, base * 1e6, through / base);
    mpu401_card_detach();
    close(master); // NOLINT(bugprone-unused-return-value): the benchmark's own terminal, done with
    return 0;
}
