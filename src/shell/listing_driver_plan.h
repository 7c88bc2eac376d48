// The data that makes each listing driver what it is: its headings and labels, where it resumes,
// and its transition tables (which step every navigation code leads to from every point where a
// code arrives).
#pragma once

#include <cstdint>

#include "shell/command_prompt.h"
#include "shell/listing_drivers.h"
#include "shell/listing_separator.h"
#include "shell/view_state.h"

// The points of a driver at which a navigation code arrives: the prompts the driver calls itself
// and the pages that return a code.
enum DriverPoint : uint8_t {
    AtEffectPrompt,
    AtBankSummariesPrompt,
    AtBankPage,
    AtVoiceSummaries,
    AtVoicePage,
    AtLastScreen,
    DriverPointCount
};

// Where a code leads: the assignments it makes, then the step it runs.
enum DriverTarget : uint8_t {
    NoTarget,              // the code is not expected here: trap and fallback
    ToEffect,              // effect step
    ToEffectPrompt,        // the effect prompt again, without printing the page
    ToBankSummaries,       // bank summaries step
    ToBank,                // bank step with currentBank and areaRow as they are
    ToFirstBank,           // areaRow 0, bank 1
    ToNextBank,            // areaRow 0, the bank after currentBank
    ToFollowingBank,       // the bank after currentBank, areaRow as it is
    ToLastBankScreen,      // the last screen of the last bank
    ToBankFromTop,         // areaRow 0, currentBank as it is
    ToBankScreenShown,     // the bank screen that was on display (resume)
    ToVoicePart,           // areaRow 0, then the voice part (leaving the banks)
    ToVoicePartKeepRow,    // the voice part, areaRow as it is
    ToVoiceSummaries,      // voice summaries from currentVoice
    ToVoiceSummariesShown, // the voice summaries screen that was on display (resume)
    ToLastVoiceSummaries,  // the last voice summaries screen
    ToVoice,               // voice step with currentVoice
    ToVoiceFirstHalf,      // voiceDetailHalf 1, voice step
    ToFirstVoice,          // voice 1, from its first detail screen
    ToNextVoice,           // the voice after currentVoice, from its first detail screen
    ToVeryLastScreen,      // the second detail screen of the last voice
    ToLastScreen,          // last-screen step
    ToFinish,              // finish the listing
    ToReturn,              // return at once
    ToFreshStart,          // start from the beginning (resume on NoPage)
};

struct TransitionRow {
    NavCode code;
    DriverTarget at[DriverPointCount];
};

struct TransitionFallback {
    int trap; // the number case_error_trap shows; 0 where the driver has no such point
    DriverTarget target;
};

// How the headings name the counts: "%d Bank%s, %d Voice%s", "%d Voice%s", or not at all.
enum HeadingCounts : uint8_t { BanksAndVoices, VoicesOnly, NoCounts };

// A count the driver takes from the header copy rather than a fixed value.
constexpr int8_t HeaderCount = -1;

struct DriverPlan {
    const TransitionRow* rows;
    int rowCount;
    TransitionFallback fallback[DriverPointCount];
    DriverTarget resume[LastScreenPage + 1]; // by viewState.currentPage
    DriverTarget firstStep;

    // What the driver's pages see of the image.
    bool effectPresent;
    int8_t bankCount, voiceCount; // or HeaderCount

    // Headings: the screen gets heading (the counts through its "%s") and screenTail; the listing
    // file gets a line break, the heading and, when fileSeparator is set, a separator block.
    const char* heading;
    HeadingCounts counts = NoCounts;
    const char* screenTail = "";
    bool fileSeparator = true;
    const char* progressTitle = " Listing ";

    bool pressKeyFirst = true;           // a fresh interactive start waits for a key first
    bool effectPromptIsLast = false;     // the effect page is the driver's only screen
    bool bankStepLeavesBanks = false;    // the bank step goes on to the voices after the last bank
    bool voicePartResetsHalf = false;    // entering the voice part starts at a first detail screen
    bool freshStartResetsHalf = false;   // so does a fresh start
    const char* bankLabel = nullptr;     // progress label of the bank step ("%d" the bank), or none
    const char* voicePartText = "";      // written on entering the voice part, before any label
    bool voicePartLabel = false;         // the voice summaries label on entering the voice part
    bool everyVoiceSummaryLabel = false; // the voice summaries label at every voice summaries step
    bool voiceLabels = true;             // a progress label and separator before each voice page
    const char* endSeparator = "\n" SEPARATOR_LINE "\n";
    EditFn lastScreenModify = nullptr;
};

const DriverPlan& driver_plan(ListingDriver driver);
