// The settings and control flags of one run of the program, shared by the shell, the command
// prompt, the input settings menu and the transfer code. One instance, shellState; the member
// initialisers are the start values.
#pragma once

#include <cstdint>
#include <string>

#include "core/listing_file.h" // TitleLine
#include "ui/screen.h"

namespace sonavel {

// The name shown for downloaded data; -L with a download names the listing file after it.
inline constexpr const char* DownloadInputName = "MIDI Parameter Transfer.";

// Which listing file the run writes: none, one named by the user (-Lname, the prompt's "l"), or one
// named after the input (-L alone).
enum class ListingMode : uint8_t { None, Named, AfterInput };

enum ListingSwitch : uint8_t { ListingIdle = 0, ListingRunning = 1, ListingStartRequested = 2 };

struct ShellState {
    int8_t transferChannel = 0;            // 0-based MIDI channel of the sampler, shown as 1-16
    uint16_t mpuPortBase = 0x330;          // where every transfer opens the interface
    const char* defaultInputType = ".FZP"; // one of ".FZP", ".FZF", ".FZB", ".FZV", ".FZE"
    std::string inputBaseName = DownloadInputName;
    std::string inputFileName;
    bool inputFileGiven = false;
    bool downloadRequested = false;
    bool downloadSamples = false; // -Dw: a download takes the sample blocks without asking
    int midiGapMs = 0;            // waited after each message has left the interface
    ListingMode listingMode = ListingMode::None;
    std::string listingNameArg; // the name written after -L; empty when none was given
    std::string listingFileName;
    std::string typedListingName; // the name typed at the prompt's "l"
    uint8_t listingSwitch = ListingIdle;
    bool reloadRequested = false;
    bool redisplayRequested = false;
    bool uploadAllowed = false;
    uint8_t lastNavCode = 0;
    CursorState savedCursor{};
    uint8_t exportStatus = 0;  // of an export run from the command line before the listing
    std::string pendingNotice; // a confirmation the next command prompt shows over its screen
};

extern ShellState shellState;

} // namespace sonavel
