#include "core/bank_listing.h"

#include "core/value_format.h"

namespace sonavel {

namespace {

constexpr int LastAreaRow = 20; // a screen row below this ends a bank screen

void write_area_line(TextSink& sink, const ParameterImage& image, const DumpLayout& layout,
                     const BankRecord& bank, int area) {
    sink_printf(sink, "\n   %02d  %02d  %12s  ", area + 1, bank.voiceIndex[area] + 1,
                fixed_name(area_voice(image, layout, bank, area).voiceName).c_str());
    sink_printf(sink, "%s %s %s", key_text(bank.lowKey[area]).c_str(),
                key_text(bank.origKey[area]).c_str(), key_text(bank.highKey[area]).c_str());
    sink_printf(sink, "   %03d  %03d  %03d    %02d    ", bank.maxT[area], bank.minT[area],
                127 - bank.volumeInverse[area], bank.midiChannel[area] + 1);
    sink.write(output_mask_text(bank.outputMask[area]));
}

} // namespace

void write_bank_summaries(TextSink& sink, const ParameterImage& image, const DumpLayout& layout) {
    sink.write("BANK SUMMARIES");
    sink.write("\n  Bank      Name    Voices   Samples");
    for (int b = 1; b <= layout.bankCount; b++) {
        const BankRecord& bank = bank_at(image, layout, b);
        int32_t total = 0;
        for (int area = 0; area < areas_in_use(bank); area++) {
            const VoiceRecord& voice = area_voice(image, layout, bank, area);
            total = static_cast<int32_t>(
                static_cast<uint32_t>(total) +
                static_cast<uint32_t>(sample_span(voice.waveStart, voice.waveEnd)));
        }
        // A damaged count of three digits or more takes spaces from the gap, so that the samples
        // stay in their column.
        sink_printf(sink, "\n    %d  %12s   %-8s%06ld", b, fixed_name(bank.bankName).c_str(),
                    format_text("%02d", bank.areaCount).c_str(), long{total});
    }
}

int write_bank_page(TextSink& sink, const ParameterImage& image, const DumpLayout& layout, int bank,
                    int firstArea, PageExtent extent) {
    const BankRecord& record = bank_at(image, layout, bank);
    LineCountingSink screen(sink);
    sink_printf(screen, "Bank #%d: Name: %12s", bank, fixed_name(record.bankName).c_str());
    screen.write("\n  Area V#     Voice       Low Orig High  MaxT MinT  Vol  MidiCh  OutputCh");
    int area = firstArea;
    // Compared unsigned: a negative first area lies past the last one.
    for (; static_cast<unsigned>(area) < static_cast<unsigned>(areas_in_use(record)); area++) {
        if (extent == PageExtent::Screen && screen.line_breaks() > LastAreaRow) break;
        write_area_line(screen, image, layout, record, area);
    }
    return area;
}

} // namespace sonavel
