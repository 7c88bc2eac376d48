#include "shell/listing_file_dialog.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/file_names.h"
#include "core/file_target.h"
#include "core/upper_case.h"
#include "session/confirm_dialog.h"
#include "session/failure_reason.h"
#include "session/file_name_dialog.h"
#include "session/listing_stream.h"
#include "session/message_box.h"
#include "session/shell_state.h"

namespace sonavel {

namespace {

constexpr const char* OpenError = " Unable to open the listing file. \n Press any PC key. ";

// An existing file is replaced only when the user says so.
bool replacing_allowed(const std::string& name) {
    struct stat info;
    if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
    return confirm_dialog(60, 3, " Listing File ", " The file exists. Replace it? (y/n) ");
}

} // namespace

NavCode listing_file_dialog() {
    if (!ask_file_name("", " Listing Filename? ", &shellState.typedListingName)) return NavStay;
    if (ends_in_separator(shellState.typedListingName)) {
        error_until_key(ErrorBox, with_reason(OpenError, 0, "Is a directory").c_str());
        return NavStay;
    }
    shellState.listingFileName = add_default_extension(shellState.typedListingName, ".fzl");
    std::string progress =
        "Opening listing file " + upper_case(shellState.listingFileName) + "....";
    Window* notice = show_notice(Centred, Centred, FitText, FitText, progress.c_str());
    ListingOpenFailure failure;
    // A dump file is refused before anybody is asked about replacing it.
    FILE* file = listing_open_file(shellState.listingFileName, shellState.inputFileName, &failure);
    if (!file) {
        error_until_key(ErrorCalloutBox,
                        with_reason(OpenError, failure.systemError, failure.reason).c_str());
        close_message_box(notice);
        return NavStay;
    }
    close_message_box(notice);
    listing_set_file(file);
    if (!replacing_allowed(shellState.listingFileName)) {
        listing_discard_file();
        return NavStay;
    }
    shellState.listingSwitch = ListingStartRequested;
    return NavLeave;
}

} // namespace sonavel
