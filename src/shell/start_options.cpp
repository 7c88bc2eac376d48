#include "shell/start_options.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <string>

#include "mpu/mpu.h"
#include "platform/midi_card_setup.h"
#include "platform/midi_connection.h"
#include "platform/mpu401_card.h"
#include "platform/pc.h"
#include "session/exit_program.h"
#include "session/listing_stream.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "shell/transfer_arguments.h"
#include "ui/screen.h"

namespace sonavel {

namespace {

// The start-up's messages stand below the title line, which the first of them writes. Without a
// message the outer loop's title is the only one: the screen shows no other, and a copy of the
// console's output (batch mode) holds what the screen showed, once.
bool titleWritten = false;

void before_message() {
    if (!titleWritten) screen_printf("%s\n", TitleLine);
    titleWritten = true;
}

// Ends the program at once with the screen left holding text, without the closing notice.
[[noreturn]] void end_with_text(const std::string& text) {
    restore_cursor(shellState.savedCursor);
    clear_text_area(0);
    dos_write(text.data(), text.size());
    pc_exit(0);
}

void warn(const char* text) {
    before_message();
    screen_printf("%s", text);
    press_any_key();
}

// An optional sign, then decimal digits up to the first other character; no digits read as 0.
// Values beyond the range of int are held at its ends, which are illegal channels too.
int leading_decimal(const char* text) {
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; isdigit(static_cast<unsigned char>(*text)); ++text)
        if (value <= INT_MAX) value = value * 10 + (*text - '0');
    if (value > INT_MAX) value = INT_MAX;
    return int(negative ? -value : value);
}

// -D, -Dn; -Dw and -Dwn take the sample blocks without asking.
void download_option(const char* value) {
    shellState.transferChannel = 0;
    shellState.downloadRequested = true;
    if (tolower(static_cast<unsigned char>(*value)) == 'w') {
        shellState.downloadSamples = true;
        ++value;
    }
    if (!*value) return;
    int channel = leading_decimal(value);
    if (channel < 1 || channel > 16) {
        before_message();
        screen_printf("Illegal MIDI channel %d specified.", channel);
        exit_program(1);
    }
    shellState.transferChannel = int8_t(channel - 1);
}

void listing_option(const char* value) {
    viewState.pagingActive = false;
    shellState.listingMode = *value ? ListingMode::Named : ListingMode::AfterInput;
    shellState.listingNameArg = value;
}

void port_option(const char* value) {
    unsigned port = 0;
    if (sscanf(value, "%x%*c", &port) == 1)
        shellState.mpuPortBase = mpu_set_port(uint16_t(port));
    else
        warn("\nIllegal MIDI port address option value.\n");
}

void type_option(const char* value) {
    if (const char* type = input_type_of_letter(value[0])) {
        shellState.defaultInputType = type;
        return;
    }
    warn("\nIllegal -t option ignored.\n\n\n\n");
}

// True when the connection was chosen.
bool midi_option(const char* value) {
    if (midi_select_connection(value)) return true;
    warn("\nIllegal MIDI connection option value.\n");
    return false;
}

void midi_gap_option(const char* value) {
    const int milliseconds = midi_gap_milliseconds(value);
    if (milliseconds < 0) return warn("\nIllegal MIDI gap option value.\n");
    shellState.midiGapMs = milliseconds;
    mpu401_card_set_message_gap(milliseconds * 1000);
}

void input_name(const char* name) {
    if (shellState.inputFileGiven) {
        before_message();
        screen_printf("\nIllegal second input file supplied: %s.\n\n\n", name);
        press_any_key();
    }
    shellState.inputBaseName = name;
    shellState.inputFileGiven = true;
}

// An option letter that no row holds.
void unknown_letter(char typed) {
    if (typed == '0') {
        warn("\nNull option ignored.\n\n\n\n");
        return;
    }
    before_message();
    screen_printf("\nIllegal option %c ignored.\n\n\n", typed);
    press_any_key();
}

} // namespace

void take_start_options(const std::vector<Argument>& arguments) {
    titleWritten = false;
    bool midiChosen = false;
    for (const Argument& argument : arguments) {
        const char* value = argument.value.c_str();
        switch (argument.option) {
        case Option::Operand:
            input_name(argument.text.c_str());
            break;
        case Option::Condensed:
            viewState.condensedMode = true;
            break;
        case Option::Download:
            download_option(value);
            break;
        case Option::Listing:
            listing_option(value);
            break;
        case Option::MidiConnection:
            midiChosen |= midi_option(value);
            break;
        case Option::DeviceList:
            end_with_text(midi_device_listing());
        case Option::Port:
            port_option(value);
            break;
        case Option::MidiGap:
            midi_gap_option(value);
            break;
        case Option::DefaultType:
            type_option(value);
            break;
        case Option::Wide:
            viewState.wideMode = true;
            break;
        case Option::Help:
            end_with_text(usage_text());
        case Option::Version:
            end_with_text(std::string(TitleLine) + "\n");
        case Option::UnknownLetter:
            unknown_letter(argument.text[1]);
            break;
        default: // the export's options, run before the PC started
            break;
        }
    }
    if (!midiChosen) midi_select_connection(nullptr);
    if (shellState.inputFileGiven && shellState.downloadRequested) {
        before_message();
        screen_printf("\nCannot specify both an input file and the P option.\n");
        screen_printf("\nThe P option was ignored.\n\n\n\n");
        shellState.downloadRequested = false;
        press_any_key();
    }
}

} // namespace sonavel
