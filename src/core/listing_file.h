// A whole listing as the six listings of the dump kinds write it: the title and source lines, the
// heading, the pages between separator lines, and the closing line. One call writes it for any
// front end; the interactive drivers take their headings from here too.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/dump_header.h"
#include "core/parameter_image.h"
#include "core/text_sink.h"

namespace sonavel {

// The first line of every listing file (and of the program's screen).
inline constexpr const char* TitleLine = "Sonavel Version 1.0.";

// The line of 79 dashes that separates the pages of a listing file.
inline constexpr const char* SeparatorLine =
    "-------------------------------------------------------------------------------";

enum class ListingKind { Full, CondensedFull, Bank, CondensedBank, Voice, Effect };

// The listing of a dump kind, condensed or not; none for a kind the program does not know.
std::optional<ListingKind> listing_kind(uint8_t dumpKind, bool condensed);

// What the pages of a listing see of the image: counts from the header as far as the image holds
// records for them; countsInferred when those counts were inferred from the records of a dump
// without counters.
DumpLayout listing_layout(ListingKind kind, const DumpFileHeader& header,
                          bool countsInferred = false);

// The heading that names what the listing shows ("Full Dump Parameters: 2 Banks, 3 Voices.\n\n"),
// and says so when the counts were inferred.
std::string listing_heading(ListingKind kind, const DumpLayout& layout);
// The heading as the screen shows it before the first page.
std::string listing_screen_heading(ListingKind kind, const DumpLayout& layout);

struct ListingOptions {
    bool wide = false; // a voice's loop on one line
};

// Told the label of each page as the listing comes to it (" Bank 2 "), for a progress display.
using ListingProgress = std::function<void(const std::string& label)>;

// The heading of a listing file, every page in order with their separators, and the end
// separator.
void write_listing_pages(TextSink& sink, const ParameterImage& image, ListingKind kind,
                         const DumpLayout& layout, const ListingOptions& options,
                         const ListingProgress& progress = {});

// Where the data of a listing came from and where the listing goes, as its first lines name them
// (the program names files in upper case).
struct ListingSource {
    bool fromSampler = false; // downloaded: the MIDI channel is named, not a file
    int midiChannel = 1;      // 1-16
    std::string inputFile;
    std::string outputFile;
    bool countsInferred = false; // a dump without counters, its counts inferred from its records
};

// The input line, and the output line when asked (also the program's screen shows them).
void write_source_lines(TextSink& sink, const ListingSource& source, bool withOutput);

// The title line, the input line and the output line.
void write_listing_header(TextSink& sink, const ListingSource& source);

// A whole listing file: header, the pages of the dump's kind (none for an unknown kind) and the
// closing line "\nEnd of Listing".
void write_listing(TextSink& sink, const ParameterImage& image, const DumpFileHeader& header,
                   bool condensed, const ListingOptions& options, const ListingSource& source);

} // namespace sonavel
