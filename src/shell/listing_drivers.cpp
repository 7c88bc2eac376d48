#include "shell/listing_drivers.h"

#include <algorithm>

#include "core/listing_file.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "display/bank_pages.h"
#include "display/effect_page.h"
#include "display/voice_pages.h"
#include "edit/bank_editing.h"
#include "edit/effect_editing.h"
#include "platform/pc.h"
#include "session/exit_program.h"
#include "session/listing_stream.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "shell/bank_paging.h"
#include "shell/listing_driver_plan.h"
#include "shell/voice_paging.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace sonavel {

namespace {

constexpr int ScreenLines = 20;

// The listing each driver writes, in ListingDriver order.
constexpr ListingKind driverKinds[] = {
    ListingKind::Full,          ListingKind::CondensedFull, ListingKind::Bank,
    ListingKind::CondensedBank, ListingKind::Voice,         ListingKind::Effect,
};

ListingKind kind_of(ListingDriver driver) {
    return driverKinds[driver];
}

void show_progress_label(Window* progress, const std::string& text) {
    select_window(progress);
    clear_window(progress, 0);
    print_formatted("%s", text.c_str());
    pc_flush();
}

class DriverRun {
  public:
    explicit DriverRun(ListingDriver driver) : driver(driver), plan(driver_plan(driver)) {}

    void run() {
        DriverTarget step =
            plan.resume[viewState.currentPage <= LastScreenPage ? viewState.currentPage : NoPage];
        while (step != ToReturn) step = perform(step);
    }

  private:
    ListingDriver driver;
    const DriverPlan& plan;

    static bool listing_written() { return shellState.listingMode != ListingMode::None; }

    // The target of code at point, by the driver's transitions; an unexpected code is trapped
    // first.
    DriverTarget next(DriverPoint point, NavCode code) {
        const DriverTarget target = driver_transition(driver, point, code);
        if (target != NoTarget) return target;
        case_error_trap(plan.fallback[point].trap);
        return plan.fallback[point].target;
    }

    DriverTarget receive(DriverPoint point, NavCode code) {
        shellState.lastNavCode = code;
        return next(point, code);
    }

    // Without paging nothing is asked: the listing goes on as if the next screen had been
    // requested.
    DriverTarget after_prompt(DriverPoint point, bool hasPrevious, bool isLastScreen,
                              EditFn modify) {
        if (!viewState.pagingActive) return next(point, NavNextScreen);
        return receive(point, command_prompt(hasPrevious, isLastScreen, modify, nullptr, nullptr));
    }

    // The whole listing in one run, into the listing file, with the page being written shown in
    // the progress window.
    void write_listing_file() {
        Window* progress = nullptr;
        open_window(Centred, Centred, 40, 3, plan.progressTitle, Overlay, &progress,
                    dialog_colours);
        write_listing_pages(listing_sink(), parameterImage, kind_of(driver), view_layout(),
                            {.wide = viewState.wideMode}, [progress](const std::string& text) {
                                show_progress_label(progress, text);
                            });
        close_window(progress);
    }

    DriverTarget fresh_start() {
        if (driver == VoiceDriver) {
            viewState.currentVoice = 1;
        } else if (driver != EffectDriver) {
            viewState.currentBank = 0;
            viewState.currentVoice = 0;
            viewState.areaRow = 0;
        }
        if (plan.freshStartResetsHalf) viewState.voiceDetailHalf = 1;
        if (shellState.listingSwitch == ListingIdle) {
            screen_printf("%s", listing_screen_heading(kind_of(driver), view_layout()).c_str());
        }
        if (listing_written()) {
            write_listing_file();
            return ToReturn;
        }
        if (viewState.pagingActive && plan.pressKeyFirst) {
            press_any_key();
            clear_text_area(0);
        }
        return plan.firstStep;
    }

    DriverTarget effect_step(bool printPage) {
        if (printPage) print_effect_page();
        if (!viewState.pagingActive && driver == EffectDriver) return ToFinish;
        return after_prompt(AtEffectPrompt, false, plan.effectPromptIsLast, effect_edit);
    }

    DriverTarget bank_summaries_step() {
        print_bank_summaries();
        return after_prompt(AtBankSummariesPrompt, true, false, bank_summary_edit);
    }

    DriverTarget bank_step() {
        // A bank step reached before any bank was chosen (condensed mode switched on at the effect
        // page or the bank summaries) shows the first bank, or the voices when there is none.
        if (viewState.currentBank < 1) {
            viewState.currentBank = 1;
            viewState.areaRow = 0;
        }
        if (plan.bankStepLeavesBanks && viewState.currentBank > viewState.bankCount)
            return voice_part();
        return receive(AtBankPage, print_bank_page());
    }

    DriverTarget last_bank_screen() {
        // Without banks the voice summaries have nothing before them but what the driver shows
        // first.
        if (viewState.bankCount < 1)
            return driver == FullDriver ? ToBankSummaries : ToVoiceSummaries;
        viewState.currentBank = viewState.bankCount;
        int areas = areas_in_use(bank_at(viewState.bankCount));
        viewState.areaRow = int8_t(uint16_t(areas - 1) / ScreenLines * ScreenLines);
        return bank_step();
    }

    DriverTarget voice_part() {
        viewState.currentVoice = 1;
        if (plan.voicePartResetsHalf) viewState.voiceDetailHalf = 1;
        return voice_summaries_step();
    }

    DriverTarget voice_summaries_step() {
        return receive(AtVoiceSummaries, print_voice_summaries());
    }

    DriverTarget voice_step() {
        if (viewState.currentVoice < 1 || viewState.currentVoice > viewState.voiceCount)
            return last_screen_step();
        return receive(AtVoicePage, print_voice_page());
    }

    DriverTarget last_screen_step() {
        if (!viewState.pagingActive) return ToFinish;
        viewState.currentPage = LastScreenPage;
        return receive(AtLastScreen,
                       command_prompt(true, true, plan.lastScreenModify, nullptr, nullptr));
    }

    DriverTarget finish() {
        if (driver == VoiceDriver) viewState.voiceDetailHalf = 1;
        return ToReturn;
    }

    DriverTarget perform(DriverTarget target) {
        switch (target) {
        case ToFreshStart:
            return fresh_start();
        case ToEffect:
            return effect_step(true);
        case ToEffectPrompt:
            return effect_step(false);
        case ToBankSummaries:
            return bank_summaries_step();
        case ToBank:
            return bank_step();
        case ToFirstBank:
            viewState.areaRow = 0;
            viewState.currentBank = 1;
            return bank_step();
        case ToNextBank:
            viewState.areaRow = 0;
            viewState.currentBank++;
            return bank_step();
        case ToFollowingBank:
            viewState.currentBank++;
            return bank_step();
        case ToLastBankScreen:
            return last_bank_screen();
        case ToBankFromTop:
            viewState.areaRow = 0;
            return bank_step();
        case ToBankScreenShown:
            viewState.areaRow = int8_t(viewState.screenFirstArea);
            return bank_step();
        case ToVoicePart:
            viewState.areaRow = 0;
            return voice_part();
        case ToVoicePartKeepRow:
            return voice_part();
        case ToVoiceSummaries:
            return voice_summaries_step();
        case ToVoiceSummariesShown:
            viewState.currentVoice = int8_t(viewState.screenFirstVoice);
            return voice_summaries_step();
        case ToLastVoiceSummaries:
            viewState.currentVoice = int8_t(first_voice_of_screen(viewState.voiceCount));
            return voice_summaries_step();
        case ToVoice:
            return voice_step();
        case ToVoiceFirstHalf:
            viewState.voiceDetailHalf = 1;
            return voice_step();
        case ToFirstVoice:
            viewState.currentVoice = 1;
            viewState.voiceDetailHalf = 1;
            return voice_step();
        case ToNextVoice:
            viewState.currentVoice++;
            viewState.voiceDetailHalf = 1;
            return voice_step();
        case ToVeryLastScreen:
            viewState.currentVoice = viewState.voiceCount;
            viewState.voiceDetailHalf = 2;
            return voice_step();
        case ToLastScreen:
            return last_screen_step();
        case ToFinish:
            return finish();
        case NoTarget:
        case ToReturn:
            break;
        }
        return ToReturn;
    }
};

} // namespace

void run_listing_driver(ListingDriver driver) {
    const DumpLayout layout = listing_layout(kind_of(driver), dumpHeader, dumpCountsInferred);
    viewState.effectPresent = layout.effectPresent;
    viewState.countsInferred = layout.countsInferred;
    viewState.bankCount = int8_t(layout.bankCount);
    viewState.voiceCount = int8_t(layout.voiceCount);
    DriverRun(driver).run();
}

} // namespace sonavel
