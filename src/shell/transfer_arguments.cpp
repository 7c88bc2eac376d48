#include "shell/transfer_arguments.h"

#include <cctype>
#include <cstdlib>

namespace sonavel {

namespace {

constexpr int LongestGap = 1000;

// A -D or -U value: "w" first for the sample blocks, then (-D only) the channel 1-16. False when
// something else follows.
bool read_transfer_value(const std::string& text, bool channelAllowed,
                         TransferArguments* arguments) {
    const char* value = text.c_str();
    if (std::tolower(static_cast<unsigned char>(*value)) == 'w') {
        arguments->samples = true;
        ++value;
    }
    if (!*value) return true;
    if (!channelAllowed) return false;
    char* end = nullptr;
    const long channel = std::strtol(value, &end, 10);
    if (*end || channel < 1 || channel > 16) return false;
    arguments->channel = int(channel - 1);
    return true;
}

} // namespace

int midi_gap_milliseconds(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0 || value > LongestGap) return -1;
    return int(value);
}

TransferArguments transfer_arguments(const CommandLine& line) {
    TransferArguments arguments;
    arguments.command = line.command;
    arguments.output = line.value(Option::Output);
    arguments.dump = line.operands.empty() ? "" : line.operands[0];
    arguments.connection = line.value(Option::MidiConnection);
    for (const Argument& argument : line.arguments) {
        const bool download = argument.option == Option::Download;
        if ((download || argument.option == Option::Upload) &&
            !read_transfer_value(argument.value, download, &arguments))
            arguments.refusal = "unknown value in " + argument.text;
    }
    if (line.given(Option::MidiGap)) {
        arguments.gapMilliseconds = midi_gap_milliseconds(line.value(Option::MidiGap).c_str());
        if (arguments.gapMilliseconds < 0)
            arguments.refusal = "--midi-gap takes milliseconds from 0 to 1000";
    }
    return arguments;
}

} // namespace sonavel
