#include "shell/midi_test_command.h"

#include <cstdio>
#include <string>

#include "platform/midi_connection.h"
#include "platform/midi_loopback.h"
#include "shell/transfer_connection.h"

namespace sonavel {

namespace {

// The gaps tried in turn, in milliseconds, from none on: --midi-gap takes the first that is clean.
constexpr int Gaps[] = {0, 1, 2, 3, 5, 10, 20, 50};

} // namespace

int run_midi_test(const TransferArguments& arguments) {
    if (!arguments.refusal.empty()) {
        std::fprintf(stderr, "sonavel: %s\n", arguments.refusal.c_str());
        return 1;
    }
    std::string error;
    MidiConnection* connection = open_transfer_connection(arguments.connection, &error);
    if (!connection) {
        std::fprintf(stderr, "sonavel: cannot open the MIDI connection: %s\n", error.c_str());
        return 1;
    }
    std::printf("Loop-back test: %zu System Exclusive messages of %d to %d bytes, from MIDI out "
                "back to MIDI in.\n",
                loopback_messages().size(), LoopbackShortest, LoopbackLongest);
    int status = 1;
    for (int gap : Gaps) {
        const LoopbackResult result = run_loopback_burst(connection, gap * 1000);
        std::printf("gap %2d ms: %ld bytes sent, %ld came back: %ld lost, %ld garbled, %ld "
                    "reordered\n",
                    gap, result.sent, result.received, result.lost, result.garbled,
                    result.reordered);
        // NOLINTNEXTLINE(bugprone-unused-return-value): shows the line now; the report goes on
        std::fflush(stdout);
        if (connection->gone) {
            std::printf("The MIDI interface has gone.\n");
            break;
        }
        if (result.received == 0) {
            std::printf("Nothing came back: is the interface's MIDI out cabled to its MIDI in?\n");
            break;
        }
        if (result.clean()) {
            if (gap == 0)
                std::printf("Every byte came back as sent, without a gap: no --midi-gap is "
                            "needed.\n");
            else
                std::printf("Every byte came back as sent with a gap of %d ms: use --midi-gap "
                            "%d.\n",
                            gap, gap);
            status = 0;
            break;
        }
        if (gap == Gaps[std::size(Gaps) - 1])
            std::printf("No gap up to %d ms made the cable clean.\n", gap);
    }
    midi_close_connection(connection);
    return status;
}

} // namespace sonavel
