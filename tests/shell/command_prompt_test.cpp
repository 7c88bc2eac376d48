#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/dump_maker.h"
#include "data/unsaved_edits.h"
#include "input/batch_session.h"
#include "session/listing_stream.h"
#include "session/shell_state.h"
#include "session/upper_case.h"
#include "session/view_state.h"
#include "shell/command_prompt.h"

namespace sonavel {

namespace {

struct CommandPrompt : BatchSession {
    void SetUp() override {
        shellState = ShellState{};
        viewState = ViewState{};
        viewState.kindLetter = 'P';
        keep_image_as_saved(); // whatever an earlier test left in the image counts as loaded
    }
};

// The data on the screen, the keys, and what the prompt must make of them. Positions given as -1
// after the prompt must stay as they were.
struct PromptCase {
    const char* script;
    NavCode nav;
    int8_t banks = 0, voices = 0;
    bool effect = false, condensed = false;
    int8_t voice = 1, areaRow = 0, bank = 1;
    PageKind page = NoPage;
    int16_t screenFirstVoice = 0; // the summaries screen shown starts there
    bool previous = true, last = false;
    int bells = 0;
    const char* message = nullptr; // a notice or box text shown on the way
    int8_t voiceAfter = -1, areaRowAfter = -1, bankAfter = -1;
};

const PromptCase promptCases[] = {
    // One bank: no bank dialog, and no bank summaries.
    {.script = "b",
     .nav = NavGotoBank,
     .banks = 1,
     .voices = 5,
     .areaRow = 7,
     .bank = 0,
     .areaRowAfter = 0,
     .bankAfter = 1},
    {.script = "Ctrl-B w",
     .nav = NavStay,
     .banks = 1,
     .voices = 5,
     .message = "This file does not contain multiple banks."},
    {.script = "Ctrl-B", .nav = NavGotoBankSummaries, .banks = 2, .bank = 2, .bankAfter = 1},
    {.script = "Ctrl-B w", .nav = NavStay, .message = "There are no banks in this file."},
    {.script = "b Enter",
     .nav = NavGotoBank,
     .banks = 3,
     .areaRow = 9,
     .bank = 1,
     .areaRowAfter = 0,
     .bankAfter = 2},
    {.script = "b Esc w", .nav = NavStay, .banks = 3, .areaRow = 9, .bank = 3},
    // A voice dump: one voice, no banks.
    {.script = "v", .nav = NavGotoVoice, .voices = 1, .voice = 0, .voiceAfter = 1},
    {.script = "Home", .nav = NavGotoVoice, .voices = 1, .voice = 0, .voiceAfter = 1},
    {.script = "b w", .nav = NavStay, .voices = 1, .message = "There are no banks in this file."},
    {.script = "Ctrl-V w",
     .nav = NavStay,
     .voices = 1,
     .message = "This file does not contain multiple voices."},
    {.script = "Ctrl-V", .nav = NavGotoVoiceSummaries, .voices = 9, .voice = 7, .voiceAfter = 1},
    // Upper-case letters and keys outside the table only ring.
    {.script = "B w", .nav = NavStay, .banks = 2, .bells = 1},
    // Only a bank page has a bank map.
    {.script = "k w", .nav = NavStay, .banks = 2, .page = BankSummariesPage, .bells = 1},
    {.script = "Enter w", .nav = NavStay, .bells = 1},
    {.script = "Enter", .nav = NavFinish, .last = true},
    {.script = "PgDn", .nav = NavRetry, .last = true, .bells = 1},
    {.script = "Right", .nav = NavRetry, .last = true, .bells = 1},
    // Paging, with the mouse too; the key that closes a notice is carried out.
    {.script = "PgUp PgDn",
     .nav = NavNextScreen,
     .previous = false,
     .message = "This is the first screen."},
    {.script = "PgUp", .nav = NavPrevScreen},
    {.script = "Ctrl-Q", .nav = NavPrevScreen},
    {.script = "Click:10,10", .nav = NavPrevScreen},
    {.script = "RClick:10,10", .nav = NavNextScreen},
    {.script = "Ctrl-R", .nav = NavNextScreen},
    // Condensed mode starts the screen of 20 that holds the voice and the area.
    {.script = "c",
     .nav = NavLeave,
     .voices = 30,
     .voice = 25,
     .areaRow = 45,
     .voiceAfter = 21,
     .areaRowAfter = 40},
    {.script = "c",
     .nav = NavLeave,
     .voices = 30,
     .voice = 20,
     .areaRow = 20,
     .voiceAfter = 1,
     .areaRowAfter = 0},
    // Choosing a voice offers the one after the first of the summaries screen shown.
    {.script = "v Enter",
     .nav = NavGotoVoice,
     .voices = 64,
     .voice = 41,
     .page = VoiceSummariesPage,
     .screenFirstVoice = 21,
     .message = nullptr,
     .voiceAfter = 22},
    {.script = "v Enter", .nav = NavGotoVoice, .voices = 64, .voice = 41, .voiceAfter = 42},
    {.script = "v \"7\" Enter", .nav = NavGotoVoice, .voices = 64, .voice = 41, .voiceAfter = 7},
    {.script = "v",
     .nav = NavGotoVoice,
     .voices = 64,
     .condensed = true,
     .voice = 45,
     .voiceAfter = 41},
    {.script = "v w",
     .nav = NavStay,
     .effect = true,
     .condensed = true,
     .message = "There are no voices in this file."},
    {.script = "e", .nav = NavGotoEffect, .effect = true},
    {.script = "e w", .nav = NavStay, .effect = true, .condensed = true, .bells = 1},
    {.script = "e w", .nav = NavStay, .message = "There is no effect data in this file."},
    // First and last screens.
    {.script = "Home", .nav = NavGotoEffect, .banks = 2, .voices = 4, .effect = true},
    {.script = "Home",
     .nav = NavGotoBankSummaries,
     .banks = 2,
     .voices = 4,
     .effect = true,
     .condensed = true,
     .bank = 2,
     .bankAfter = 1},
    {.script = "Home",
     .nav = NavGotoBank,
     .banks = 1,
     .voices = 4,
     .areaRow = 12,
     .bank = 2,
     .areaRowAfter = 0,
     .bankAfter = 1},
    {.script = "End", .nav = NavGotoLastVoice, .banks = 1, .voices = 4},
    {.script = "End", .nav = NavGotoLastVoice, .effect = true},
    // The exit dialog takes only "y" in either case.
    {.script = "Esc y", .nav = NavLeave},
    {.script = "Esc Y", .nav = NavLeave},
    {.script = "Esc n", .nav = NavStay},
    {.script = "Esc Enter", .nav = NavStay},
    {.script = "Esc PgDn", .nav = NavStay},
    // Help shows until a key, which is then carried out.
    {.script = "h w", .nav = NavStay, .message = nullptr},
    {.script = "u x w",
     .nav = NavStay,
     .message =
         " Sonavel is not viewing parameter or full dump data. \n Upload request is ignored. "
         "\n Press any PC key. "},
};

TEST_F(CommandPrompt, CarriesOutEachKey) {
    for (const PromptCase& c : promptCases) {
        SCOPED_TRACE(c.script);
        SetUp();
        viewState.bankCount = c.banks;
        viewState.voiceCount = c.voices;
        viewState.effectPresent = c.effect;
        viewState.condensedMode = c.condensed;
        viewState.currentVoice = c.voice;
        viewState.areaRow = c.areaRow;
        viewState.currentBank = c.bank;
        viewState.currentPage = c.page;
        viewState.screenFirstVoice = c.screenFirstVoice;
        start(c.script);
        NavCode nav = NavRetry;
        try {
            nav = command_prompt(c.previous, c.last, nullptr, nullptr, nullptr);
        } catch (const BatchOutOfInput&) {
            ADD_FAILURE() << "the prompt wanted more keys";
            continue;
        }
        EXPECT_EQ(nav, c.nav);
        EXPECT_EQ(batch_bells(), c.bells);
        if (c.message) {
            EXPECT_TRUE(reported(c.message));
        }
        EXPECT_EQ(viewState.currentVoice, c.voiceAfter < 0 ? c.voice : c.voiceAfter);
        EXPECT_EQ(viewState.areaRow, c.areaRowAfter < 0 ? c.areaRow : c.areaRowAfter);
        EXPECT_EQ(viewState.currentBank, c.bankAfter < 0 ? c.bank : c.bankAfter);
        EXPECT_EQ(topWindow, baseWindow);
    }
}

TEST_F(CommandPrompt, TheStatusWindowShowsKindEditKeysModesAndChannel) {
    viewState.kindLetter = 'B';
    viewState.condensedMode = true;
    shellState.transferChannel = 2;
    start("w");
    command_prompt(
        false, false, nullptr, [] {}, nullptr);
    ASSERT_FALSE(batch_screen_log().empty());
    EXPECT_NE(batch_screen_log().front().find(" B aGm Cw  03"), std::string::npos);
    EXPECT_TRUE(viewState.wideMode);
}

TEST_F(CommandPrompt, TheHelpWindowListsTheCommands) {
    for (const char* key : {"h", "?", "F1"}) {
        SCOPED_TRACE(key);
        start(std::string(key) + " w");
        EXPECT_EQ(command_prompt(false, false, nullptr, nullptr, nullptr), NavStay);
        EXPECT_TRUE(shown(" Sonavel Commands "));
        EXPECT_TRUE(shown("(D)ownload from FZ        (N)ew MIDI Channel       (U)pload to FZ"));
    }
}

int editCalls[3];

TEST_F(CommandPrompt, EditKeysCallTheFunctionsPassed) {
    EditFn functions[3] = {[] { editCalls[0]++; }, [] { editCalls[1]++; }, [] { editCalls[2]++; }};
    const char* keys[3] = {"m", "g", "a"};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(keys[i]);
        start(keys[i]);
        EXPECT_EQ(command_prompt(false, false, functions[0], functions[1], functions[2]), NavStay);
        EXPECT_EQ(editCalls[i], 1);
        start(std::string(keys[i]) + " w");
        EXPECT_EQ(command_prompt(false, false, nullptr, nullptr, nullptr), NavStay);
        EXPECT_EQ(batch_bells(), 1);
    }
}

TEST_F(CommandPrompt, ConfirmedCommandsSetTheLoopFlags) {
    const struct {
        const char* script;
        NavCode nav;
        bool reload, redisplay, download, inputGiven;
    } cases[] = {
        {"Esc y", NavLeave, 0, 0, 0, 1}, {"d y", NavLeave, 1, 1, 1, 1},
        {"d n", NavStay, 0, 1, 0, 1},    {"r y", NavLeave, 1, 1, 0, 0},
        {"r Esc", NavStay, 0, 1, 0, 1},  {"c", NavLeave, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        shellState.redisplayRequested = true;
        shellState.inputFileGiven = true;
        start(c.script);
        EXPECT_EQ(command_prompt(false, false, nullptr, nullptr, nullptr), c.nav);
        EXPECT_EQ(shellState.reloadRequested, c.reload);
        EXPECT_EQ(shellState.redisplayRequested, c.redisplay);
        EXPECT_EQ(shellState.downloadRequested, c.download);
        EXPECT_EQ(shellState.inputFileGiven, c.inputGiven);
    }
}

TEST_F(CommandPrompt, ANewChannelShowsInTheStatusWindow) {
    start("n 5 Enter w");
    EXPECT_EQ(command_prompt(false, false, nullptr, nullptr, nullptr), NavStay);
    EXPECT_EQ(shellState.transferChannel, 4);
    EXPECT_TRUE(shown(" MIDI Channel [1-16]:  1"));
    start("n Esc w");
    EXPECT_EQ(command_prompt(false, false, nullptr, nullptr, nullptr), NavStay);
    EXPECT_EQ(shellState.transferChannel, 4);
}

struct ListingFromThePrompt : CommandPrompt {
    std::filesystem::path directory;

    void SetUp() override {
        CommandPrompt::SetUp();
        char pattern[] = "/tmp/sonavel-listing-XXXXXX";
        directory = mkdtemp(pattern);
    }

    void TearDown() override {
        // NOLINTNEXTLINE(bugprone-unused-return-value): the test's listing is thrown away
        if (FILE* file = listing_file()) fclose(file);
        listing_set_file(nullptr);
        CommandPrompt::TearDown();
        std::filesystem::remove_all(directory);
    }
};

TEST_F(ListingFromThePrompt, OpensTheNamedFileAsTheListingStream) {
    const struct {
        const char* typed;
        const char* file;
    } cases[] = {{"list", "list.fzl"}, {"list.txt", "list.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string typed = (directory / c.typed).string();
        start("l \"" + typed + "\" Enter");
        EXPECT_EQ(command_prompt(false, false, nullptr, nullptr, nullptr), NavLeave);
        EXPECT_EQ(shellState.listingFileName, (directory / c.file).string());
        EXPECT_EQ(shellState.listingSwitch, ListingStartRequested);
        EXPECT_NE(listing_file(), nullptr);
        // Written under a temporary name, the listing takes its own when it is closed.
        EXPECT_FALSE(std::filesystem::exists(directory / c.file));
        EXPECT_TRUE(reported("Opening listing file " + upper_case(shellState.listingFileName)));
        EXPECT_TRUE(listing_close_file());
        EXPECT_TRUE(std::filesystem::exists(directory / c.file));
    }
}

TEST_F(ListingFromThePrompt, AFileThatCannotBeOpenedLeavesTheStreamAsItWas) {
    start("l \"" + (directory / "none" / "list").string() + "\" Enter x w");
    EXPECT_EQ(command_prompt(false, false, nullptr, nullptr, nullptr), NavStay);
    EXPECT_TRUE(reported(
        " Unable to open the listing file. \n No such file or directory \n Press any PC key. "));
    EXPECT_EQ(listing_file(), nullptr);
    EXPECT_EQ(shellState.listingSwitch, ListingIdle);
    start("l Esc w");
    EXPECT_EQ(command_prompt(false, false, nullptr, nullptr, nullptr), NavStay);
    EXPECT_EQ(listing_file(), nullptr);
}

// An existing file is replaced only after a "y", and a dump file never: the old file stays byte for
// byte and no temporary file is left beside it.
TEST_F(ListingFromThePrompt, AnExistingFileIsReplacedOnlyWhenAllowedAndADumpNever) {
    const struct {
        const char* name;
        bool dump; // the existing file is a dump file, else an old listing
        const char* keys;
        NavCode result;
        const char* message; // reported, or null
    } cases[] = {
        {"kept", false, "n", NavStay, nullptr},
        {"replaced", false, "y", NavLeave, nullptr},
        {"a dump", true, "x", NavStay,
         " Unable to open the listing file. \n It is a dump file \n Press any PC key. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = directory / "OLD.fzl";
        if (c.dump) {
            ASSERT_EQ(write_dump("kind bank\nvoices 2\n", file.string()), "");
        } else {
            std::ofstream(file) << "old listing";
        }
        const auto contents = [&] {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string old = contents();
        start("l \"" + file.string() + "\" Enter " + c.keys);
        EXPECT_EQ(command_prompt(false, false, nullptr, nullptr, nullptr), c.result);
        if (c.message) {
            EXPECT_TRUE(reported(c.message));
        }
        if (c.result == NavLeave) {
            listing_puts("new listing");
            EXPECT_TRUE(listing_close_file());
            EXPECT_EQ(contents(), "new listing");
        } else {
            EXPECT_EQ(listing_file(), nullptr);
            EXPECT_EQ(contents(), old);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory),
                                std::filesystem::directory_iterator()),
                  1);
        std::filesystem::remove(file);
        shellState.listingSwitch = ListingIdle;
    }
}

} // namespace

} // namespace sonavel
