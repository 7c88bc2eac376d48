#include "shell/listing_file_dialog.h"

#include <cstdio>
#include <string>

#include "input/prompts.h"
#include "shell/file_names.h"
#include "shell/listing_stream.h"
#include "shell/message_box.h"
#include "shell/shell_state.h"
#include "shell/upper_case.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {
constexpr int NameMaxLength = 50;
}

NavCode listing_file_dialog() {
    Window* window = nullptr;
    open_window(-1, -1, 60, 3, "", Overlay, &window, dialog_colours);
    put_text(" Listing Filename? ");
    char typed[NameMaxLength + 1];
    if (line_input_in_window(0, NameMaxLength, window, typed) != 1) return NavStay;
    shellState.typedListingName = typed;
    shellState.listingFileName = add_default_extension(shellState.typedListingName, ".fzl");
    std::string progress =
        "Opening listing file " + upper_case(shellState.listingFileName) + "....";
    Window* notice = show_notice(-1, -1, -1, -1, progress.c_str());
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
