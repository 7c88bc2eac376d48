// The listing stream: where pages and driver headings print. Standard output (the screen, through
// the DOS console at the cursor) until a listing file is opened; the listing file while one is
// written.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/listing_target.h"
#include "core/text_sink.h"

namespace sonavel {

// Formatted and plain writes into the listing stream.
void listing_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void listing_puts(const char* text);

// The listing stream as a sink for the listing formatters.
TextSink& listing_sink();

// Formatted writes to standard output (the screen), whatever the listing stream is.
void screen_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
TextSink& screen_sink();

// Makes file the listing stream (it stays owned by the caller); null makes standard output the
// stream again.
void listing_set_file(FILE* file);
FILE* listing_file(); // the open listing file, or null while the stream is standard output
// Creates the listing file of that name for writing as text, under a temporary name beside it
// until it is closed; null (and the reason in failure) when it cannot be, or when the name is that
// of the dump file the data came from or of any other dump file, which the listing would
// overwrite.
FILE* listing_open_file(const std::string& name, const std::string& inputFileName,
                        ListingOpenFailure* failure = nullptr);
// Closes the listing file, if one is open, gives it its name and makes standard output the stream
// again. Returns false when some of the listing could not be written (a full disk, an I/O error);
// the old file of that name then stays as it was.
bool listing_close_file();
// Closes the listing file, if one is open, and removes it: the old file of that name stays.
void listing_discard_file();
// The line standard error gets when -L cannot write its listing: the name, the reason, a line end.
void report_listing_failure(const char* what, const std::string& name,
                            const ListingOpenFailure& failure);

} // namespace sonavel
