#include "shell/main_loop.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/listing_file.h"
#include "data/disk_dump.h"
#include "data/downloaded_dump.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "data/unsaved_edits.h"
#include "input/mouse.h"
#include "mpu/mpu.h"
#include "session/exit_program.h"
#include "session/file_names.h"
#include "session/listing_stream.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "session/upper_case.h"
#include "session/view_state.h"
#include "shell/disk_file_names.h"
#include "shell/disk_input.h"
#include "shell/input_settings.h"
#include "shell/listing_drivers.h"
#include "shell/midi_interface.h"
#include "shell/start_options.h"
#include "transfer/fz_transfer.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace sonavel {

namespace {

void clear_screen_with_title() {
    clear_text_area(0);
    screen_printf("%s\n", TitleLine);
}

// What the display loop does with each dump kind.
struct KindAction {
    char kindLetter;
    const char* defaultInputType; // null: unchanged
    bool uploadable;
    ListingDriver driver, condensedDriver;
};

const KindAction kindActions[] = {
    {'P', ".FZP", true, FullDriver, CondensedFullDriver},
    {'V', ".FZV", false, VoiceDriver, VoiceDriver},
    {'B', ".FZB", false, BankDriver, CondensedBankDriver},
    {'E', nullptr, false, EffectDriver, EffectDriver},
};

// The five places a listing started from the prompt leaves and comes back to. The first area of the
// bank screen and of the voice summaries screen are kept too, since those pages resume at the
// screen that was shown.
struct SavedPosition {
    int8_t currentVoice, currentBank, areaRow;
    PageKind currentPage;
    uint8_t voiceDetailHalf;
    int16_t screenFirstArea, screenFirstVoice;
};
SavedPosition savedPosition;

constexpr const char* HeadlessMark = " (no header)";

// A listing that did not reach the disk in full is not passed over in silence.
const char* const ListingWriteError = " Unable to write the listing file. \n Press any PC key. ";

// The closing line, then the file closed; false when some of the listing was not written.
bool finish_listing_file() {
    listing_puts("\nEnd of Listing");
    return listing_close_file();
}

void reset_positions() {
    viewState.currentVoice = 0;
    viewState.currentBank = 0;
    viewState.areaRow = 0;
    viewState.currentPage = NoPage;
}

void listing_start() {
    shellState.listingSwitch = ListingRunning;
    viewState.pagingActive = false;
    shellState.redisplayRequested = true;
    shellState.listingMode = ListingMode::Named;
    savedPosition = {viewState.currentVoice,    viewState.currentBank,
                     viewState.areaRow,         viewState.currentPage,
                     viewState.voiceDetailHalf, viewState.screenFirstArea,
                     viewState.screenFirstVoice};
    reset_positions();
    viewState.voiceDetailHalf = 1;
    write_listing_header();
}

void listing_stop() {
    shellState.listingSwitch = ListingIdle;
    const bool written = finish_listing_file();
    shellState.listingMode = ListingMode::None;
    viewState.pagingActive = true;
    shellState.redisplayRequested = true;
    viewState.currentVoice = savedPosition.currentVoice;
    viewState.currentBank = savedPosition.currentBank;
    viewState.areaRow = savedPosition.areaRow;
    viewState.currentPage = savedPosition.currentPage;
    viewState.voiceDetailHalf = savedPosition.voiceDetailHalf;
    viewState.screenFirstArea = savedPosition.screenFirstArea;
    viewState.screenFirstVoice = savedPosition.screenFirstVoice;
    clear_text_area(0);
    if (!written)
        error_until_key(ErrorBox, ListingWriteError);
    else
        // The name as it is on the disk; the listing's own heading names it in upper case.
        shellState.pendingNotice = " Listing written to " + shellState.listingFileName + ". ";
}

// Runs drivers until the user leaves (the program ends) or asks for new data (returns).
void run_display_loop() {
    for (;;) {
        if (!shellState.redisplayRequested) {
            if (shellState.listingMode != ListingMode::None) {
                if (!finish_listing_file()) {
                    report_listing_failure("Unable to write the listing file",
                                           shellState.listingFileName, {errno, nullptr});
                    screen_printf("\nUnable to write the listing file.");
                    exit_program(1);
                }
            }
            exit_program(0);
        }
        shellState.redisplayRequested = false;
        shellState.uploadAllowed = false;
        if (dumpHeader.kind < std::size(kindActions)) {
            const KindAction& action = kindActions[dumpHeader.kind];
            viewState.kindLetter = action.kindLetter;
            if (action.defaultInputType) shellState.defaultInputType = action.defaultInputType;
            if (action.uploadable) {
                dumpHeader.openCount = 0;
                shellState.uploadAllowed = true;
            }
            run_listing_driver(viewState.condensedMode ? action.condensedDriver : action.driver);
        }
        if (shellState.listingSwitch == ListingStartRequested)
            listing_start();
        else if (shellState.listingSwitch == ListingRunning)
            listing_stop();
        if (shellState.reloadRequested) return;
    }
}

// Where the input line ends on the screen, for the mark of a headless input.
struct InputLine {
    int row = 0, end = 0;
};

// The new input's lines under the title, and the image with its marks emptied for it.
InputLine begin_input() {
    shellState.inputFileName =
        add_default_extension(shellState.inputBaseName, shellState.defaultInputType);
    shellState.listingFileName = listing_name_for_input();
    // Where the input line ends; a disk input's name grows by its file's name when loaded.
    const InputLine line{area_row() + 1,
                         int(std::strlen("Input file: ") + shellState.inputFileName.size())};
    write_source_lines(screen_sink(), listing_source(),
                       shellState.listingMode != ListingMode::None);
    clear_parameter_image();
    dumpHeadless = false;
    dumpCountsInferred = false;
    heldDownloadShown = false;
    diskDump.active = false;
    return line;
}

bool load_input() {
    // Only the input named on the command line ends the program when it is cut inside its
    // parameters; one chosen later sends the user back to the input settings.
    static bool atStartUp = true;
    const bool first = atStartUp;
    atStartUp = false;
    if (!shellState.downloadRequested && is_disk_input(shellState.inputFileName))
        return load_disk_input();
    if (!shellState.downloadRequested)
        return load_dump_file(shellState.inputFileName.c_str(), first);
    dumpHeader.kind = FullDump;
    return open_midi_interface() && fz_download();
}

// A download asked for at the prompt starts with its dump on the screen and in the image, which
// stay as they were when it cannot start; the sampler's OPEN makes them the new input's. answered:
// whether the OPEN came.
bool download_over_dump(InputLine* line, bool* answered) {
    *answered = false;
    return open_midi_interface() && fz_download([&] {
               *answered = true;
               clear_screen_with_title();
               *line = begin_input();
               dumpHeader.kind = FullDump;
           });
}

// Data without the header loads all the same; the input line says so on the screen.
void mark_headless_input(int row, int column) {
    CursorState cursor;
    save_cursor(&cursor); // the pages go on below
    write_at(column, row, HeadlessMark, textArea.attribute, int(std::strlen(HeadlessMark)));
    restore_cursor(cursor);
}

} // namespace

std::string listing_name_for_input() {
    if (shellState.listingMode == ListingMode::Named)
        return add_default_extension(shellState.listingNameArg, ".fzl");
    if (shellState.listingMode != ListingMode::AfterInput) return "";
    // A file inside a disk image lists under its own name; DISK.fzl is the directory's listing.
    const std::string diskFileListing = disk_file_listing_name(shellState.inputFileName);
    if (!diskFileListing.empty()) return diskFileListing;
    return replace_extension(shellState.inputFileName, ".fzl");
}

ListingSource listing_source() {
    return {.fromSampler = shellState.downloadRequested,
            .midiChannel = shellState.transferChannel + 1,
            .inputFile = upper_case(shellState.inputFileName),
            .outputFile = upper_case(shellState.listingFileName)};
}

void write_listing_header() {
    write_listing_header(listing_sink(), listing_source());
}

void open_listing_file() {
    ListingOpenFailure failure;
    FILE* file = listing_open_file(shellState.listingFileName, shellState.inputFileName, &failure);
    if (!file) {
        report_listing_failure("Unable to open the listing file", shellState.listingFileName,
                               failure);
        screen_printf("\nUnable to open the listing file.");
        exit_program(1);
    }
    listing_set_file(file);
    write_listing_header();
}

void start_up(const std::vector<Argument>& arguments) {
    shellState = ShellState{};
    viewState.condensedMode = false;
    viewState.wideMode = false;
    viewState.pagingActive = true;
    viewState.singleScreenRedraw = false;
    viewState.groupLow = 0;
    viewState.groupHigh = 64;
    listing_set_file(nullptr);
    clear_text_area(0); // the title comes with the first message, or from the outer loop
    save_cursor(&shellState.savedCursor);
    make_base_window();
    pointer_init();
    set_cursor_shape(0, 0);
    mpu_set_report_hook(show_interface_report);
    shellState.mpuPortBase = mpu_set_port(0x330);
    take_start_options(arguments);
}

void run_outer_loop() {
    // The display loop has left its dump on the screen; whether that dump came from the sampler.
    bool dumpShown = false, shownFromSampler = false;
    for (;;) {
        const bool downloadOverDump = dumpShown && shellState.downloadRequested;
        dumpShown = false;
        InputLine line;
        bool loaded = false;
        if (downloadOverDump) {
            bool answered = false;
            loaded = download_over_dump(&line, &answered);
            if (!answered) {
                shellState.downloadRequested = shownFromSampler;
                shellState.reloadRequested = false;
                shellState.redisplayRequested = true;
                run_display_loop();
                dumpShown = true;
                continue;
            }
        } else {
            clear_screen_with_title();
            if (!shellState.inputFileGiven && !shellState.downloadRequested) {
                input_settings_menu();
                if (!shellState.inputFileGiven && !shellState.downloadRequested) continue;
            }
            line = begin_input();
            loaded = load_input();
        }
        if (!loaded) {
            shellState.inputFileGiven = false;
            shellState.downloadRequested = false;
            continue;
        }
        keep_image_as_saved();
        if (dumpHeadless) mark_headless_input(line.row, line.end);
        if (shellState.listingMode != ListingMode::None) open_listing_file();
        reset_positions();
        shellState.reloadRequested = false;
        shellState.redisplayRequested = true;
        if (shellState.listingMode != ListingMode::None) viewState.pagingActive = false;
        shownFromSampler = shellState.downloadRequested;
        run_display_loop();
        dumpShown = true;
    }
}

} // namespace sonavel
