// What keeps the user's work: file-name fields that take the whole name, edits that are not thrown
// away unasked, saves and listings that say they were written, uploads that ask first. Each row
// runs the program on a copy of the demo dump with a key script and looks at the screens and the
// folder afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/program_run.h"

namespace sonavel {

namespace {

namespace fs = std::filesystem;

const std::string Demo = std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF";
const std::string SamplerBank = std::string(SONAVEL_SOURCE_DIR) + "/examples/BANK.FZB";

// A name longer than the field and than the 50 characters the prompts once took.
const std::string LongName(70, 'n');

// The high key of bank 1's second area set to 100.
const std::string Edit = "b 1 Enter m H 2 Enter \"100\" Enter Esc";

struct Step {
    std::string keys;
    std::vector<std::string> shows;      // on the screen after these keys
    std::vector<std::string> hides = {}; // not on it
};

struct Row {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> files; // the folder afterwards, besides DEMO.FZF
    bool demoChanged = false;       // DEMO.FZF no longer the demo's bytes
    std::vector<std::string> options = {};
};

// The keys of a script: a quoted text (no blanks in these) is typed character by character.
size_t item_count(const std::string& keys) {
    std::istringstream in(keys);
    size_t count = 0;
    for (std::string key; in >> key;)
        count += key.size() > 2 && key.front() == '"' ? key.size() - 2 : 1;
    return count;
}

std::vector<std::string> folder_entries(const ProgramFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (const std::string name = entry.path().filename().string();
            name != "DEMO.FZF" && name != "BANK.FZB" && name.front() != '.')
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Runs each row to its end (status 0) and checks the screen after each step and the folder.
void run_rows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramFolder folder;
        fs::copy_file(Demo, folder.file("DEMO.FZF"));
        fs::copy_file(SamplerBank, folder.file("BANK.FZB"));
        std::string script;
        for (const Step& step : row.steps) script += step.keys + " ";
        std::vector<std::string> args = row.options;
        args.push_back("DEMO.FZF");
        const ProgramResult result = folder.run(args, script);
        EXPECT_EQ(result.status, 0) << result.err;
        size_t shown = 0;
        for (const Step& step : row.steps) {
            shown += item_count(step.keys);
            ASSERT_LT(shown, result.screens.size());
            const std::string& screen = result.screens[shown];
            for (const std::string& text : step.shows)
                EXPECT_NE(screen.find(text), std::string::npos)
                    << "after \"" << step.keys << "\": " << text << "\n"
                    << screen;
            for (const std::string& text : step.hides)
                EXPECT_EQ(screen.find(text), std::string::npos)
                    << "after \"" << step.keys << "\": " << text << "\n"
                    << screen;
        }
        EXPECT_EQ(folder_entries(folder), row.files);
        EXPECT_EQ(folder.read("DEMO.FZF") != read_file_text(Demo), row.demoChanged);
    }
}

const std::string Leave = "Esc y";

TEST(WorkProtection, FileNamePromptsTakeTheWholeNameInsideTheirWindow) {
    // The listing field has 39 cells before the frame: the name's end and the cursor after it.
    const std::string end = "? " + LongName.substr(0, 38) + " ║";
    std::string toStart;
    for (size_t i = 0; i < LongName.size() + 3; ++i) toStart += "Left ";
    run_rows({
        {"a short listing name shows as it always did",
         {{"l \"out\"", {"║ Listing Filename? out                                    ║"}},
          {"Enter B", {}},
          {Leave, {}}},
         {"out.fzl"}},
        {"a long listing name scrolls inside the frame and names the file whole",
         {{"l \"" + LongName + "\"", {end}}, {"Enter B", {}}, {Leave, {}}},
         {LongName + ".fzl"}},
        {"Left back to the start of a long name shows its start",
         {{"l \"abc" + LongName + "\" " + toStart, {"? abc" + LongName.substr(0, 36) + "║"}},
          {"Esc", {}},
          {Leave, {}}},
         {}},
        {"a long save name is saved under that name",
         // The notice shortens the name in its middle to stay inside the screen.
         {{"s \"" + LongName + "\" Enter", {" Saved as " + std::string(27, 'n') + "...n"}},
          {Leave, {}}},
         {LongName + ".FZP"}},
        {"Tab and other control characters are refused",
         {{"l \"o\" Tab Ctrl-J \"ut\"",
           {"║ Listing Filename? out                                    ║"}},
          {"Enter B", {}},
          {Leave, {}}},
         {"out.fzl"}},
    });
}

TEST(WorkProtection, UnsavedEditsAreMarkedAndAskedAboutBeforeTheyGo) {
    const std::string edited = "═ Status* ═", saved = "═ Status ═";
    const std::string question = " Throw them away [Y or N]? ";
    run_rows({
        {"no edit: leaving asks once", {{"b 1 Enter", {saved}, {edited}}, {Leave, {}}}, {}},
        {"an edit marks the status window's title, its text line stays",
         {{Edit, {edited, "║ P AGM cw  01 ║"}}, {Leave, {question}}, {"y", {}}},
         {}},
        {"leaving with edits and no to the second question stays",
         {{Edit, {edited}}, {Leave, {question}}, {"n", {edited}}, {Leave + " y", {}}},
         {}},
        {"r with edits asks twice; no keeps them",
         {{Edit, {}},
          {"r y", {question}},
          {"n", {edited, "   02  02  PIANO MID"}},
          {Leave + " y", {}}},
         {}},
        {"r with edits asks twice; yes goes to the input settings",
         {{Edit, {}}, {"r y y", {" Input Options "}}, {"Esc", {}}},
         {}},
        {"d with edits asks twice; no keeps them",
         {{Edit, {}}, {"d y", {question}}, {"n", {edited}}, {Leave + " y", {}}},
         {},
         false,
         {"-Msim:BANK.FZB,fast"}},
        {"a save clears the mark: the data is in the file",
         {{Edit, {edited}}, {"s Enter", {" Saved as DEMO.FZF. "}}, {"B", {saved}}, {Leave, {}}},
         {},
         true},
    });
}

TEST(WorkProtection, TheSaveOffersTheInputFileAndSavesAndListingsSayTheyAreDone) {
    run_rows({
        {"the save dialog shows the input file's name",
         {{"s", {"║ Output Filename? DEMO.FZF "}}, {"Esc", {}}, {Leave, {}}},
         {}},
        {"Enter on the preset saves over the input file",
         {{Edit, {}}, {"s Enter", {" Saved as DEMO.FZF. "}}, {"B", {}, {"Saved as"}}, {Leave, {}}},
         {},
         true},
        {"a typed name replaces the preset",
         {{"s \"copy\" Enter", {" Saved as copy.FZP. "}}, {Leave, {}}},
         {"copy.FZP"}},
        {"a listing written from the prompt says so",
         {{"l \"sum\" Enter", {" Listing written to sum.fzl. "}},
          {"B", {}, {"Listing written"}},
          {Leave, {}}},
         {"sum.fzl"}},
    });
}

// A download that cannot start (no interface, as the runs' SONAVEL_MIDI=none gives, or a sampler
// that does not answer) leaves the dump with its edits on its page, to be saved; one that fails
// after the sampler's OPEN goes on to the input settings.
TEST(WorkProtection, ADownloadThatCannotStartKeepsTheDumpOnTheScreen) {
    const std::string edited = "═ Status* ═";
    run_rows({
        {"no interface",
         {{Edit, {edited}},
          {"d y y", {" Unable to access the MPU interface. "}},
          {"Space", {edited, "   02  02  PIANO MID      C03  C04  B04   100"}, {"Input Options"}},
          {"s Enter", {" Saved as DEMO.FZF. "}},
          {Leave, {}}},
         {},
         true},
        {"no OPEN from the sampler",
         {{"d y", {" No OPEN MIDI received. "}},
          {"Space", {"Effect Data:", "LFO OSC:           040"}, {"Input Options"}},
          {Leave, {}}},
         {},
         false,
         {"-Msim:BANK.FZB,fast,silent=0"}},
        // The sampler falls silent after the first download's 49 answers.
        {"no OPEN to a second download: the first one's data stays, with no file to save over",
         {{"d y Space Space", {"Bank #1: Name: ORGAN+PERC"}},
          {"d y", {" No OPEN MIDI received. "}},
          {"Space", {"Bank #1: Name: ORGAN+PERC"}, {"Input Options"}},
          {"s", {"║ Output Filename?                                         ║"}},
          {"Esc", {}},
          {Leave, {}}},
         {},
         false,
         {"-Msim:BANK.FZB,fast,silent=49"}},
        {"no DATA after the OPEN",
         {{"d y", {" No DATA MIDI received. "}},
          {"Space", {" Input Options "}, {"DEMO.FZF"}},
          {"Esc", {}}},
         {},
         false,
         {"-Msim:BANK.FZB,fast,silent=1"}},
    });
}

// The simulated sampler holds BANK.FZB; a download after the upload shows what it holds then.
TEST(WorkProtection, AnUploadAsksFirstAndSaysWhenItIsDone) {
    const std::vector<std::string> sim = {"-Msim:BANK.FZB,fast"};
    run_rows({
        {"no to the question sends nothing",
         {{"u", {" The sampler's parameters will be replaced.", " Continue [Y or N]? "}},
          {"n", {"Effect Data:"}, {"Parameters sent"}},
          {"d y Space", {"This is a Bank File"}},
          {"Space " + Leave, {}}},
         {},
         false,
         sim},
        {"yes sends the data and says so",
         {{"u y", {" Send them too [Y or N]? "}},
          {"n", {" Parameters sent to the FZ. "}},
          {"d y Space", {"Full Dump Parameters: 3 Banks, 8 Voices."}},
          {Leave, {}}},
         {},
         false,
         sim},
    });
}

} // namespace

} // namespace sonavel
