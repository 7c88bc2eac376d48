// The view state that the listing drivers, pages, command prompt and edit menus share: what the
// image holds, where the pages are and how they are shown.
#pragma once

#include <cstdint>

#include "core/parameter_image.h"

namespace sonavel {

enum PageKind : uint8_t {
    NoPage,
    EffectPage,
    BankSummariesPage,
    BankPage,
    VoiceSummariesPage,
    VoiceDetailPage,
    LastScreenPage, // not a page: the screen after the last one, where RETURN ends the listing
};

struct ViewState {
    int8_t bankCount;
    int8_t voiceCount;
    bool effectPresent;
    int8_t currentBank;       // 1-based
    int8_t areaRow;           // 0-based next area row the bank page prints
    int16_t screenFirstArea;  // first area row of the bank-page screen now shown
    int8_t currentVoice;      // 1-based; on the voice summaries one past the last voice shown
    int16_t screenFirstVoice; // first voice of the voice summaries screen now shown
    uint8_t voiceDetailHalf;  // 1 or 2
    bool condensedMode;
    bool wideMode;
    bool pagingActive;
    bool singleScreenRedraw;
    PageKind currentPage;
    int16_t blocksRead;
    char kindLetter;     // 'P', 'V', 'B' or 'E'
    bool countsInferred; // the counts came from the records of a dump without counters
    int16_t groupLow;
    int16_t groupHigh;
};

extern ViewState viewState;

// What the view state says the image holds.
DumpLayout view_layout();

} // namespace sonavel
