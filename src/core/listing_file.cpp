#include "core/listing_file.h"

#include <algorithm>
#include <iterator>

#include "core/bank_listing.h"
#include "core/effect_listing.h"
#include "core/voice_listing.h"

namespace sonavel {

namespace {

constexpr int HeaderCount = -1;
// After the counts of a dump that has no counters.
constexpr const char* InferredCounts = " (inferred, no counters)";

// What makes each listing what it is, in ListingKind order.
struct ListingPlan {
    const char* heading;         // "%s": the counts
    const char* screenTail = ""; // after the heading on the screen
    bool bankCounts = false, voiceCounts = true;
    bool fileSeparator = true; // a separator block after the heading
    bool effectPresent = false;
    bool effectPage = false, bankSummaries = false;
    int bankCount = HeaderCount, voiceCount = HeaderCount; // fixed, or the header's
    const char* bankLabel = nullptr; // before each bank page, or none ("%d" the bank)
    const char* voicePartText = "";  // on coming to the voices, before any label
    bool voiceSummaries = true;
    bool voicePages = true, voiceLabels = true;
    const char* endSeparatorLead = "\n";
};

const ListingPlan plans[] = {
    {.heading = "Full Dump Parameters: %s.\n\n",
     .bankCounts = true,
     .effectPresent = true,
     .effectPage = true,
     .bankSummaries = true,
     .bankLabel = " Bank %d "},
    {.heading = "Full Dump Parameters: %s  [[BRIEF]].",
     .bankCounts = true,
     .fileSeparator = false,
     .effectPresent = true,
     .bankLabel = " Bank %d ",
     .voicePages = false},
    {.heading = "This is a Bank File: %s.\n\n", .bankCount = 1, .voicePartText = "\n"},
    {.heading = "This is a Bank File: %s  [[BRIEF]].",
     .fileSeparator = false,
     .bankCount = 1,
     .bankLabel = " Bank ",
     .voicePages = false},
    {.heading = "This is a Voice File.\n\n",
     .screenTail = "\n",
     .voiceCounts = false,
     .bankCount = 0,
     .voiceCount = 1,
     .voiceSummaries = false,
     .voiceLabels = false,
     .endSeparatorLead = "\n\n"},
    {.heading = "This is an Effect File.\n\n",
     .screenTail = "\n",
     .voiceCounts = false,
     .effectPresent = true,
     .effectPage = true,
     .bankCount = 0,
     .voiceCount = 0,
     .voiceSummaries = false,
     .voicePages = false,
     .endSeparatorLead = "\n\n"},
};

const ListingPlan& plan_of(ListingKind kind) {
    return plans[static_cast<int>(kind)];
}

std::string counted(int count, const char* noun) {
    return format_text("%d %s%s", count, noun, count == 1 ? "" : "s");
}

// A page's progress label, then the separator block before it.
void begin_page(TextSink& sink, const ListingProgress& progress, const std::string& label,
                const char* separatorLead = "\n\n") {
    if (progress) progress(label);
    sink_printf(sink, "%s%s\n\n", separatorLead, SeparatorLine);
}

} // namespace

std::optional<ListingKind> listing_kind(uint8_t dumpKind, bool condensed) {
    switch (dumpKind) {
    case FullDump:
        return condensed ? ListingKind::CondensedFull : ListingKind::Full;
    case BankDump:
        return condensed ? ListingKind::CondensedBank : ListingKind::Bank;
    case VoiceDump:
        return ListingKind::Voice;
    case EffectDump:
        return ListingKind::Effect;
    default:
        return std::nullopt;
    }
}

DumpLayout listing_layout(ListingKind kind, const DumpFileHeader& header, bool countsInferred) {
    const ListingPlan& plan = plan_of(kind);
    DumpLayout layout;
    layout.effectPresent = plan.effectPresent;
    layout.countsInferred = countsInferred && plan.voiceCounts;
    const int banks = plan.bankCount == HeaderCount ? header.bankCount : plan.bankCount;
    layout.bankCount = std::min(banks, ImageBlockCount);
    const int voices = plan.voiceCount == HeaderCount ? header.voiceCount : plan.voiceCount;
    layout.voiceCount =
        std::min(voices, (ImageBlockCount - layout.bankCount) * (ImageBlockSize / VoiceRecordSize));
    return layout;
}

std::string listing_heading(ListingKind kind, const DumpLayout& layout) {
    const ListingPlan& plan = plan_of(kind);
    std::string counts;
    if (plan.bankCounts) counts = counted(layout.bankCount, "Bank") + ", ";
    if (plan.voiceCounts) counts += counted(layout.voiceCount, "Voice");
    if (layout.countsInferred) counts += InferredCounts;
    return format_text(plan.heading, counts.c_str());
}

std::string listing_screen_heading(ListingKind kind, const DumpLayout& layout) {
    return listing_heading(kind, layout) + plan_of(kind).screenTail;
}

void write_listing_pages(TextSink& sink, const ParameterImage& image, ListingKind kind,
                         const DumpLayout& layout, const ListingOptions& options,
                         const ListingProgress& progress) {
    const ListingPlan& plan = plan_of(kind);
    sink.write("\n");
    sink.write(listing_heading(kind, layout));
    if (plan.fileSeparator) sink_printf(sink, "%s\n\n", SeparatorLine);
    if (plan.effectPage) write_effect_page(sink, image);
    if (plan.bankSummaries) {
        begin_page(sink, progress, " Bank Summaries ");
        write_bank_summaries(sink, image, layout);
    }
    for (int bank = 1; bank <= layout.bankCount; bank++) {
        if (plan.bankLabel) begin_page(sink, progress, format_text(plan.bankLabel, bank));
        write_bank_page(sink, image, layout, bank, 0, PageExtent::Whole);
    }
    if (plan.voiceSummaries) {
        sink.write(plan.voicePartText);
        begin_page(sink, progress, " Voice Summaries ");
        write_voice_summaries(sink, image, layout, 1, PageExtent::Whole);
    }
    if (plan.voicePages) {
        for (int voice = 1; voice <= layout.voiceCount; voice++) {
            if (plan.voiceLabels)
                begin_page(sink, progress, format_text(" Voice %d ", voice), "\n");
            write_voice_page(sink, image, layout, voice, options.wide);
        }
    }
    sink_printf(sink, "%s%s\n", plan.endSeparatorLead, SeparatorLine);
}

void write_source_lines(TextSink& sink, const ListingSource& source, bool withOutput) {
    if (source.fromSampler)
        sink_printf(sink, "\nInput from FZ-1/10M (MIDI channel %d)\n", source.midiChannel);
    else
        sink_printf(sink, "\nInput file: %s\n", source.inputFile.c_str());
    if (withOutput) sink_printf(sink, "Output file: %s\n", source.outputFile.c_str());
}

void write_listing_header(TextSink& sink, const ListingSource& source) {
    sink_printf(sink, "%s\n", TitleLine);
    write_source_lines(sink, source, true);
}

void write_listing(TextSink& sink, const ParameterImage& image, const DumpFileHeader& header,
                   bool condensed, const ListingOptions& options, const ListingSource& source) {
    write_listing_header(sink, source);
    if (std::optional<ListingKind> kind = listing_kind(header.kind, condensed))
        write_listing_pages(sink, image, *kind,
                            listing_layout(*kind, header, source.countsInferred), options);
    sink.write("\nEnd of Listing");
}

} // namespace sonavel
