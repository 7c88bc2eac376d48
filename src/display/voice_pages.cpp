#include "display/voice_pages.h"

#include <algorithm>

#include "data/parameter_image.h"
#include "display/value_format.h"
#include "edit/voice_editing.h"
#include "shell/listing_stream.h"
#include "shell/view_state.h"
#include "ui/screen.h"

namespace {

constexpr int VoicesPerScreen = 20;
constexpr int LastVoiceRow = 21; // a cursor row above this ends a summaries screen

const VoiceRecord& current_voice() {
    return voice_at(viewState.currentVoice);
}

// Pages come before the first voice in every listing but a voice dump's, which has only that voice.
bool pages_before_first_voice() {
    return viewState.bankCount > 0 || viewState.voiceCount > 1 || viewState.effectPresent;
}

void print_key_range(const VoiceRecord& voice, const char* beforeOrig, const char* beforeHigh) {
    note_name(voice.lowKey);
    listing_puts(beforeOrig);
    note_name(voice.origKey);
    listing_puts(beforeHigh);
    note_name(voice.highKey);
}

// An address as 1024-sample blocks and remainder, counted from the wave start.
struct BlockOffset {
    long blocks, remainder;
};

BlockOffset block_offset(int32_t waveStart, int32_t address) {
    int32_t offset = sample_span(waveStart, address);
    return {long{offset / 1024}, long{offset % 1024}};
}

void print_loop(const VoiceRecord& voice, int loop, long divisor) {
    int32_t start = static_cast<int32_t>(voice.loopStart[loop] & 0xFFFFFF);
    long fine = voice.loopStart[loop] >> 24;
    int32_t end = static_cast<int32_t>(voice.loopEnd[loop] & 0x7FFFFFFF);
    BlockOffset a = block_offset(voice.waveStart, start);
    BlockOffset b = block_offset(voice.waveStart, end);
    listing_printf("\n    #%1d: %06ld..%06ld  [%04ld;%04ld;%03ld..%04ld;%04ld]  (%s..%s ms)",
                   loop + 1, long{start}, long{end}, a.blocks, a.remainder, fine, b.blocks,
                   b.remainder,
                   milliseconds_text(sample_span(voice.waveStart, start), divisor).text,
                   milliseconds_text(sample_span(voice.waveStart, end), divisor).text);
    if (!viewState.wideMode) listing_puts("\n             ");
    listing_printf("   Cross: %04d   Loop: ", voice.loopCross[loop]);
    int16_t time = voice.loopTime[loop];
    if (time == LoopTimeEnd)
        listing_puts("END");
    else if (time == LoopTimeSustain)
        listing_puts("SUS");
    else
        listing_printf("%04d (%d ms)", time, time * 16);
    listing_printf("   Next: %s", voice.loopEnd[loop] & 0x80000000u ? "SKIP" : "TRACE");
}

// Counts down an envelope's sustain and end steps and prints the marker of the step.
void print_envelope_marker(int* sustain, int* end) {
    if (*sustain == 0) {
        listing_puts("SUS");
    } else {
        listing_puts(*end == 0 ? "END" : "   ");
        (*end)--;
    }
    (*sustain)--;
}

void print_envelope_table(const VoiceRecord& voice) {
    int sA = voice.dcaSustain, eA = voice.dcaEnd;
    int sF = voice.dcfSustain, eF = voice.dcfEnd;
    for (int i = 0; i < 8; i++) {
        if (eA < 0) {
            listing_puts("\n                                 ");
        } else {
            listing_printf("\n    #%1d: %+04d [%02d]   %03d [%02d]  ", i + 1, voice.dcaRate[i],
                           rate_bracket(voice.dcaRate[i]), voice.dcaLevel[i],
                           level_bracket(voice.dcaLevel[i]));
            print_envelope_marker(&sA, &eA);
        }
        if (eF >= 0) {
            listing_printf("       #%1d: %+04d [%02d]   %03d [%02d]  ", i + 1, voice.dcfRate[i],
                           rate_bracket(voice.dcfRate[i]), voice.dcfLevel[i],
                           level_bracket(voice.dcfLevel[i]));
            print_envelope_marker(&sF, &eF);
        }
        if (eA < 0 && eF < 0) break;
    }
}

// Key and velocity follows, DCA left and DCF right; the key follows also show their eighths.
void print_follows(const VoiceRecord& voice) {
    static const struct {
        const char *dcaLabel, *dcfLabel;
        int8_t VoiceRecord::*dca;
        int8_t VoiceRecord::*dcf;
        bool eighths;
    } lines[] = {
        {"\n    Level KF:  ", "               Level KF:   ", &VoiceRecord::dcaLevelKeyFollow,
         &VoiceRecord::dcfLevelKeyFollow, true},
        {"\n    Level VF:  ", "                     Level VF:   ",
         &VoiceRecord::dcaLevelVelocityFollow, &VoiceRecord::dcfLevelVelocityFollow, false},
        {"\n    Rate KF:   ", "               Rate KF:    ", &VoiceRecord::dcaRateKeyFollow,
         &VoiceRecord::dcfRateKeyFollow, true},
        {"\n    Rate VF:   ", "                     Rate VF:    ",
         &VoiceRecord::dcaRateVelocityFollow, &VoiceRecord::dcfRateVelocityFollow, false},
    };
    for (const auto& line : lines) {
        const char* labels[] = {line.dcaLabel, line.dcfLabel};
        int8_t values[] = {voice.*line.dca, voice.*line.dcf};
        for (int side = 0; side < 2; side++) {
            listing_printf("%s%+04d", labels[side], values[side]);
            if (line.eighths) listing_printf(" [%+03d]", shift_bracket(values[side]));
        }
    }
}

void print_summaries_header() {
    listing_puts("VOICE SUMMARIES\n");
    listing_puts("  Voice     Name      Rate    Low Orig High      Pitch     Samples\n");
}

// What a prompt code does to the summaries: go on, print the screen of the new currentVoice again,
// or leave.
enum class Step { GoOn, Repaint, Leave };

Step act_on_summaries_prompt(NavCode code, int firstOfScreen, NavCode* result) {
    switch (code) {
    case NavNextScreen:
        return Step::GoOn;
    case NavPrevScreen:
        if (viewState.currentVoice <= VoicesPerScreen + 1) {
            viewState.currentVoice = 1;
            *result = NavPrevScreen;
            return Step::Leave;
        }
        // The screen before the one shown, which has moved currentVoice past its last voice.
        viewState.currentVoice =
            first_voice_of_screen(viewState.currentVoice - 1) - VoicesPerScreen;
        return Step::Repaint;
    case NavStay:
        viewState.currentVoice = firstOfScreen;
        return Step::Repaint;
    default:
        *result = code;
        return Step::Leave;
    }
}

// Only a condensed listing without banks starts with the voice summaries.
NavCode summaries_prompt(int firstOfScreen) {
    listing_puts("\n\nMore....");
    int hasPrevious = firstOfScreen > 1 || viewState.bankCount > 0 || !viewState.condensedMode;
    return command_prompt(hasPrevious, 0, voice_summary_edit, nullptr, nullptr);
}

// The summary line of voice viewState.currentVoice.
void print_voice_summary_line() {
    const VoiceRecord& voice = current_voice();
    listing_printf("   %02d   %12s (%skH)  ", viewState.currentVoice, fixed_name(voice.voiceName),
                   rate_text(voice.rateCode).text);
    print_key_range(voice, " ", " ");
    listing_printf("   %+04d [%+04d]   %06ld\n", voice.pitch, pitch_bracket(voice.pitch),
                   long{sample_span(voice.waveStart, voice.waveEnd)});
}

} // namespace

int first_voice_of_screen(int voice) {
    return std::max(1, (voice - 1) / VoicesPerScreen * VoicesPerScreen + 1);
}

NavCode print_voice_summaries() {
    viewState.currentPage = VoiceSummariesPage;
    NavCode result = NavPrevScreen;
    print_summaries_header();
    int firstOfScreen = viewState.currentVoice;
    for (;;) {
        // currentVoice is a signed byte: a count of 127 must not wrap it round for ever.
        while (viewState.currentVoice > 0 && viewState.currentVoice <= viewState.voiceCount) {
            if (viewState.singleScreenRedraw && cursor_row() > LastVoiceRow) {
                listing_puts("\n\nMore....");
                return NavStay;
            }
            if (viewState.pagingActive && cursor_row() > LastVoiceRow) {
                if (act_on_summaries_prompt(summaries_prompt(firstOfScreen), firstOfScreen,
                                            &result) == Step::Leave)
                    return result;
                print_summaries_header();
                firstOfScreen = viewState.currentVoice;
                continue;
            }
            print_voice_summary_line();
            viewState.currentVoice++;
        }
        if (!viewState.pagingActive) return NavNextScreen;
        NavCode code = summaries_prompt(firstOfScreen);
        if (code == NavNextScreen) return NavNextScreen;
        if (act_on_summaries_prompt(code, firstOfScreen, &result) == Step::Leave) return result;
        print_summaries_header();
        firstOfScreen = viewState.currentVoice;
    }
}

void print_voice_detail_first() {
    const VoiceRecord& voice = current_voice();
    const long divisor = rate_divisor(voice.rateCode);
    const int32_t ws = voice.waveStart;
    listing_printf("Voice #%02d: %12s  (%skH)  Low: ", viewState.currentVoice,
                   fixed_name(voice.voiceName), rate_text(voice.rateCode).text);
    print_key_range(voice, "  Orig: ", "  High: ");
    const int32_t samples = sample_span(ws, voice.waveEnd);
    listing_printf("\n\n  Sound: %s   Pitch: %+04d [%+04d]   Samples: %06ld",
                   sound_mode_text(voice.soundMode), voice.pitch, pitch_bracket(voice.pitch),
                   long{samples});
    BlockOffset end = block_offset(ws, voice.waveEnd);
    listing_printf("\n  Wave:      %06ld..%06ld  [0000;0000..%04ld;%04ld]  (%s ms)", long{ws},
                   long{voice.waveEnd}, end.blocks, end.remainder,
                   milliseconds_text(samples, divisor).text);
    BlockOffset gs = block_offset(ws, voice.generatorStart);
    BlockOffset ge = block_offset(ws, voice.generatorEnd);
    listing_printf("\n  Generator: %06ld..%06ld  [%04ld;%04ld..%04ld;%04ld]  (%s..%s ms)",
                   long{voice.generatorStart}, long{voice.generatorEnd}, gs.blocks, gs.remainder,
                   ge.blocks, ge.remainder,
                   milliseconds_text(sample_span(ws, voice.generatorStart), divisor).text,
                   milliseconds_text(sample_span(ws, voice.generatorEnd), divisor).text);
    listing_puts("\n  Loops:");
    for (int loop = 0; loop < MaxLoops && (loop == 0 || loop <= voice.lastLoop); loop++)
        print_loop(voice, loop, divisor);
}

void print_voice_detail_second() {
    const VoiceRecord& voice = current_voice();
    if (viewState.pagingActive)
        screen_printf("Voice #%02d: %12s  (cont.)", viewState.currentVoice,
                      fixed_name(voice.voiceName));
    listing_puts("\n\n  DCA:     Rate       Level           DCF:     Rate       Level");
    print_envelope_table(voice);
    print_follows(voice);
    listing_puts("\n                                        ");
    listing_printf("Cutoff Freq: %03d", voice.cutoff);
    listing_puts("\n                                        ");
    listing_printf("Resonance:   %03d", voice.resonance);
    listing_printf("\n\n  LFO:      %s (Synch %s)", lfo_wave_text(voice.lfoWave),
                   voice.lfoWave & 0x80 ? "ON" : "OFF");
    listing_printf("\n    Delay: %05d [%03d] (%d ms)", voice.lfoDelay, voice.lfoDelay >> 4,
                   voice.lfoDelay * 2);
    listing_printf("\n    Rate:            %03d", voice.lfoRate);
    listing_printf("    DCA depth:       %03d", voice.lfoDcaDepth);
    listing_printf("\n    OSC depth:       %03d", voice.lfoOscDepth);
    listing_printf("    DCF depth:       %03d", voice.lfoDcfDepth);
    listing_printf("\n    Resonance KF:    %03d", voice.resonanceKeyFollow);
    listing_printf("    Attack:*         %03d", voice.attack);
}

NavCode print_voice_page() {
    viewState.currentPage = VoiceDetailPage;
    bool showFirst = viewState.voiceDetailHalf != 2;
    for (;;) {
        // voiceDetailHalf names the screen on display, so that a listing started from the prompt
        // comes back to it.
        if (showFirst) {
            viewState.voiceDetailHalf = 1;
            print_voice_detail_first();
            if (viewState.pagingActive) {
                int hasPrevious = viewState.currentVoice != 1 || pages_before_first_voice();
                NavCode code = command_prompt(hasPrevious, 0, voice_name_edit, nullptr, nullptr);
                switch (code) {
                case NavGotoLastVoice:
                    viewState.currentVoice = viewState.voiceCount;
                    break;
                case NavNextScreen:
                    break;
                case NavPrevScreen:
                    if (viewState.currentVoice == 1 && pages_before_first_voice())
                        return NavPrevScreen;
                    if (viewState.currentVoice <= 1) continue; // nothing before: show it again
                    viewState.currentVoice--;
                    break;
                case NavStay:
                    continue;
                default:
                    return code;
                }
            }
        }
        viewState.voiceDetailHalf = 2;
        print_voice_detail_second();
        if (viewState.pagingActive) {
            NavCode code = command_prompt(1, 0, voice_attack_edit, nullptr, nullptr);
            showFirst = false;
            switch (code) {
            case NavGotoLastVoice:
                viewState.currentVoice = viewState.voiceCount;
                continue;
            case NavNextScreen:
                break;
            case NavPrevScreen:
                showFirst = true;
                continue;
            case NavStay:
                continue;
            default:
                return code;
            }
        }
        break;
    }
    viewState.voiceDetailHalf = 1;
    if (listing_file()) listing_puts("\n");
    return NavNextScreen;
}
