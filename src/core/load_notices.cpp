#include "core/load_notices.h"

#include "core/glyph_text.h"
#include "core/text_sink.h"

namespace sonavel {

namespace {

std::string counted(int count, const char* noun) {
    return format_text("%d %s%s", count, noun, count == 1 ? "" : "s");
}

} // namespace

std::vector<std::string> missing_blocks_notice(int missing) {
    return {format_text("%d sample block%s missing at the end of the input file.", missing,
                        missing == 1 ? " is" : "s are")};
}

std::vector<std::string> inferred_counts_notice(const DumpFileHeader& header) {
    const std::string voices = counted(header.voiceCount, "voice");
    return {"The input file has no counters.",
            "Counts inferred from its records: " +
                (header.kind == FullDump ? counted(header.bankCount, "bank") + ", " : "") + voices +
                "."};
}

std::string notice_error_line(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    // The screen's text, which names files as their bytes: standard error gets its glyphs.
    return "sonavel: " + glyph_text(text);
}

} // namespace sonavel
