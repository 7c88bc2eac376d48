// The program's one parameter image and the view state that the listing drivers, pages, command
// prompt and edit menus share; the record lookups below find records through that view state.
#pragma once

#include <cstdint>

#include "core/parameter_image.h"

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
    char kindLetter; // 'P', 'V', 'B' or 'E'
    int16_t groupLow;
    int16_t groupHigh;
};

extern ParameterImage parameterImage;
extern ViewState viewState;

// Zeroes all 25,600 bytes.
void clear_parameter_image();

// What the view state says the image holds.
DumpLayout view_layout();

// Records inside the image, for writers: bank and voice 1-based, the voices after
// viewState.bankCount banks; null when the record would not lie wholly inside the 25,600 bytes.
BankRecord* bank_record(int bank);
VoiceRecord* voice_record(int voice);
EffectRecord* effect_record();

// The same for readers: a record outside the image reads as zero bytes.
const BankRecord& bank_at(int bank);
const VoiceRecord& voice_at(int voice);
const EffectRecord& effect_at();

// The voice an area plays, read through the low byte of its voiceIndex.
const VoiceRecord& area_voice(const BankRecord& bank, int area);
