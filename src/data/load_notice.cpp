#include "data/load_notice.h"

#include "core/glyph_text.h"
#include "core/text_sink.h"
#include "platform/pc.h"
#include "session/message_box.h"
#include "session/shell_state.h"

namespace sonavel {

namespace {

std::string counted(int count, const char* noun) {
    return format_text("%d %s%s", count, noun, count == 1 ? "" : "s");
}

} // namespace

void tell_load_notice(const std::vector<std::string>& lines) {
    std::string text;
    if (shellState.listingMode != ListingMode::None) {
        for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
        // The screen's text, which names files as their bytes: standard error gets its glyphs.
        pc_error_line(("sonavel: " + glyph_text(text)).c_str());
        return;
    }
    for (const std::string& line : lines) text += " " + line + " \n";
    text += " Press any PC key. ";
    message_and_wait(NoticeBox, Centred, Centred, FitText, FitText, text.c_str(), 0);
}

void tell_missing_blocks(int missing) {
    tell_load_notice({format_text("%d sample block%s missing at the end of the input file.",
                                  missing, missing == 1 ? " is" : "s are")});
}

void tell_inferred_counts(const DumpFileHeader& header) {
    const std::string voices = counted(header.voiceCount, "voice");
    tell_load_notice(
        {"The input file has no counters.",
         "Counts inferred from its records: " +
             (header.kind == FullDump ? counted(header.bankCount, "bank") + ", " : "") + voices +
             "."});
}

} // namespace sonavel
