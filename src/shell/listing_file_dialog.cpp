#include "shell/listing_file_dialog.h"

#include <cstdio>
#include <string>

#include "shell/file_name_dialog.h"
#include "shell/file_names.h"
#include "shell/listing_stream.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/upper_case.h"

NavCode listing_file_dialog() {
    if (!ask_file_name("", " Listing Filename? ", &shellState.typedListingName)) return NavStay;
    shellState.listingFileName = add_default_extension(shellState.typedListingName, ".fzl");
    std::string progress =
        "Opening listing file " + upper_case(shellState.listingFileName) + "....";
    Window* notice = show_notice(Centred, Centred, FitText, FitText, progress.c_str());
    FILE* file = listing_open_file(shellState.listingFileName, shellState.inputFileName);
    if (!file) {
        error_until_key(ErrorCalloutBox, " Unable to open the listing file. \n Press any PC key. ");
        close_message_box(notice);
        return NavStay;
    }
    listing_set_file(file);
    close_message_box(notice);
    shellState.listingSwitch = ListingStartRequested;
    return NavLeave;
}
