// The listing file on the disk: created under a temporary name beside its target, never over the
// dump it lists nor over any other dump, written as UTF-8 with the bytes of names as the glyphs the
// screen shows, and given its name only once all of it is written.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/replacing_file.h"
#include "core/text_sink.h"

namespace sonavel {

// Listing text into a listing file.
void write_listing_text(FILE* file, std::string_view text);
class ListingFileSink : public TextSink {
  public:
    explicit ListingFileSink(FILE* file) : file_(file) {}
    void write(std::string_view text) override { write_listing_text(file_, text); }

  private:
    FILE* file_;
};

// Why a listing file could not be opened: the system's error number, or a reason of its own.
struct ListingOpenFailure {
    int systemError = 0;
    const char* reason = nullptr;
};

// Creates the listing file of that name for writing through target (a ReplacingFile made for it);
// null, and the reason in failure, when it cannot be created or when the name is that of the dump
// file dumpPath or of any other dump file, which the listing would overwrite.
FILE* open_listing_file(const std::string& name, const std::string& dumpPath, ReplacingFile& target,
                        ListingOpenFailure& failure);

// Closes a listing file opened through target and gives it its name. False when some of the
// listing could not be written (a full disk, an I/O error): the old file of that name then stays
// as it was.
bool close_listing_file(FILE* file, ReplacingFile* target);

// The line standard error gets when a listing cannot be written: the program, what failed, the
// name and the reason.
std::string listing_failure_line(const char* what, const std::string& name,
                                 const ListingOpenFailure& failure);

} // namespace sonavel
