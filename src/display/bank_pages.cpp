#include "display/bank_pages.h"

#include <algorithm>

#include "data/parameter_image.h"
#include "display/value_format.h"
#include "edit/bank_editing.h"
#include "shell/listing_stream.h"
#include "shell/view_state.h"
#include "ui/screen.h"

namespace {

constexpr int AreasPerScreen = 20;
constexpr int LastAreaRow = 20; // a cursor row above this ends a bank screen

void print_bank_header(const BankRecord& bank) {
    viewState.screenFirstArea = viewState.areaRow;
    listing_printf("Bank #%d: Name: %12s", viewState.currentBank, fixed_name(bank.bankName));
    listing_puts("\n  Area V#     Voice       Low Orig High  MaxT MinT  Vol  MidiCh  OutputCh");
}

void print_area_line(const BankRecord& bank, int area) {
    listing_printf("\n   %02d  %02d  %12s  ", area + 1, bank.voiceIndex[area] + 1,
                   fixed_name(area_voice(bank, area).voiceName));
    note_name(bank.lowKey[area]);
    listing_puts(" ");
    note_name(bank.origKey[area]);
    listing_puts(" ");
    note_name(bank.highKey[area]);
    listing_printf("   %03d  %03d  %03d    %02d    ", bank.maxT[area], bank.minT[area],
                   127 - bank.volumeInverse[area], bank.midiChannel[area] + 1);
    print_output_mask(bank.outputMask[area]);
}

// The screen shown starts at the bank's first area. (By areaRow alone, a second screen that holds
// only area 21 would pass for the first.)
bool on_first_screen() {
    return viewState.screenFirstArea < AreasPerScreen;
}

// Within a bank the screen before is always there, also in a bank dump, which has no effect page.
int has_previous() {
    return viewState.currentBank != 1 || !on_first_screen() ||
           (viewState.effectPresent && !viewState.condensedMode);
}

// What a prompt code does to the page: go on, print the screen of the new areaRow again, or leave.
enum class Step { GoOn, Repaint, Leave };

Step act_on_prompt(NavCode code, bool bankDone, NavCode* result) {
    switch (code) {
    case NavNextScreen:
        *result = NavNextScreen;
        return bankDone ? Step::Leave : Step::GoOn;
    case NavPrevScreen:
        if (!on_first_screen()) {
            viewState.areaRow = first_area_of_screen(viewState.areaRow) - AreasPerScreen;
            return Step::Repaint;
        }
        if (viewState.currentBank == 1) {
            // The full listing shows the bank summaries before bank 1, also when there is one bank.
            if (viewState.effectPresent && !viewState.condensedMode) {
                *result = NavGotoBankSummaries;
                return Step::Leave;
            }
            // Nothing lies before: the prompt should have refused; show the screen again.
            viewState.areaRow = viewState.screenFirstArea;
            return Step::Repaint;
        }
        viewState.currentBank--;
        viewState.areaRow = first_area_of_screen(areas_in_use(bank_at(viewState.currentBank)));
        *result = NavGotoBank;
        return Step::Leave;
    case NavStay:
        viewState.areaRow = viewState.screenFirstArea;
        return Step::Repaint;
    default:
        *result = code;
        return Step::Leave;
    }
}

NavCode prompt_at_screen_end() {
    listing_puts("\n\nMore....");
    return command_prompt(has_previous(), 0, bank_edit, group_bank_edit, global_bank_edit);
}

} // namespace

int first_area_of_screen(int nextRow) {
    return std::max(0, (nextRow - 1) / AreasPerScreen * AreasPerScreen);
}

void print_bank_summaries() {
    viewState.currentPage = BankSummariesPage;
    listing_puts("BANK SUMMARIES");
    listing_puts("\n  Bank      Name    Voices   Samples");
    for (int b = 1; b <= viewState.bankCount; b++) {
        const BankRecord& bank = bank_at(b);
        int32_t total = 0;
        for (int area = 0; area < areas_in_use(bank); area++) {
            const VoiceRecord& voice = area_voice(bank, area);
            total = static_cast<int32_t>(
                static_cast<uint32_t>(total) +
                static_cast<uint32_t>(sample_span(voice.waveStart, voice.waveEnd)));
        }
        listing_printf("\n    %d  %12s   %02d      %06ld", b, fixed_name(bank.bankName),
                       bank.areaCount, long{total});
    }
}

NavCode print_bank_page() {
    viewState.currentPage = BankPage;
    const BankRecord& bank = bank_at(viewState.currentBank);
    NavCode result = NavNextScreen;
    print_bank_header(bank);
    for (;;) {
        // The edit menus opened from the prompt may change the area count.
        while (static_cast<unsigned>(viewState.areaRow) <
               static_cast<unsigned>(areas_in_use(bank))) {
            if (viewState.singleScreenRedraw && cursor_row() > LastAreaRow) {
                listing_puts("\n\nMore....");
                return NavStay;
            }
            if (viewState.pagingActive && cursor_row() > LastAreaRow) {
                Step step = act_on_prompt(prompt_at_screen_end(), false, &result);
                if (step == Step::Leave) return result;
                print_bank_header(bank);
                if (step == Step::Repaint) continue;
            }
            print_area_line(bank, viewState.areaRow);
            viewState.areaRow++;
        }
        if (!viewState.pagingActive) return NavNextScreen;
        if (act_on_prompt(prompt_at_screen_end(), true, &result) == Step::Leave) return result;
        print_bank_header(bank);
    }
}
