// The listing drivers as the user meets them: key scripts through the real program, checked on the
// screen that each part of the script leads to.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "core/dump_maker.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

// Three banks of 25 areas (two screens each) over 45 voices (three summaries screens); area a of
// bank b plays voice (7b + a) mod 45 + 1.
std::string big_full_dump() {
    std::ostringstream d;
    d << "kind full\nbanks 3\nvoices 45\n";
    for (int b = 1; b <= 3; ++b) {
        d << "bank " << b << " areaCount=25 bankName=\"Bank " << b << "\" voiceIndex=";
        for (int a = 0; a < 25; ++a) d << (a ? "," : "") << (b * 7 + a) % 45;
        d << "\n";
    }
    for (int v = 1; v <= 45; ++v)
        d << "voice " << v << " voiceName=\"Voice " << (v < 10 ? "0" : "") << v
          << "\" waveEnd=" << v * 1000 << "\n";
    return d.str();
}

const std::string BankDump =
    "kind bank\nvoices 2\nbank 1 areaCount=2 bankName=\"Drums\" voiceIndex=0,1\n"
    "voice 1 voiceName=\"Kick\"\nvoice 2 voiceName=\"Snare\"\n";
const std::string SmallFull =
    "kind full\nbanks 1\nvoices 1\nbank 1 areaCount=1\nvoice 1 voiceName=\"Solo\"\n";
const std::string VoiceDump = "kind voice\nvoice 1 voiceName=\"Flute\"\n";
const std::string EffectDump = "kind effect\neffect bendRange=12\n";
const std::string NoVoicesFull =
    "kind full\nbanks 2\nvoices 0\nbank 1 areaCount=1\nbank 2 areaCount=1\n";
const std::string NoVoicesBank = "kind bank\nvoices 0\nbank 1 areaCount=3\n";

// Keys, then texts that the screen reached by them shows.
struct Step {
    std::string keys;
    std::vector<std::string> shows;
};

struct Scenario {
    const char* name;
    std::string dump; // description of IN.DMP
    std::vector<std::string> options;
    std::vector<Step> steps; // the script ends with Esc y, which must leave with status 0
};

const std::string VoiceSummaries = "VOICE SUMMARIES";

std::vector<Scenario> scenarios() {
    const std::string big = big_full_dump();
    std::string voices_25 = "kind full\nbanks 1\nvoices 25\nbank 1 areaCount=1\n";
    for (int v = 1; v <= 25; ++v)
        voices_25 += "voice " + std::to_string(v) + " voiceName=\"Voice " + (v < 10 ? "0" : "") +
                     std::to_string(v) + "\"\n";
    return {
        {"PgUp on voice 1 shows the last voice summaries screen",
         big,
         {},
         {{"v Enter", {"Voice #01: "}},
          {"PgUp", {VoiceSummaries, "   41   Voice 41", "   45   Voice 45"}}}},
        {"PgDn from the last voice summaries screen starts voice 1 at its first screen",
         big,
         {},
         {{"v Enter PgDn", {"Voice #01: Voice 01      (cont.)"}},
          {"Ctrl-V PgDn PgDn PgDn", {"Voice #01: Voice 01      (36kH)  Low:"}}}},
        {"PgUp on the first voice summaries screen shows the last screen of the last bank",
         big,
         {},
         {{"Ctrl-V", {VoiceSummaries, "   01   Voice 01"}},
          {"PgUp", {"Bank #3: Name: Bank 3", "   21  42"}}}},
        {"PgDn walks the full listing: effect, bank summaries, banks, voice summaries",
         big,
         {},
         {{"", {"Effect Data:"}},
          {"PgDn", {"BANK SUMMARIES"}},
          {"PgDn", {"Bank #1: Name: Bank 1", "   01  08"}},
          {"PgDn", {"Bank #1: Name: Bank 1", "   21  28"}},
          {"PgDn", {"Bank #2: Name: Bank 2", "   01  15"}},
          {"PgDn PgDn PgDn PgDn", {VoiceSummaries, "   01   Voice 01"}},
          {"PgDn PgDn PgDn", {"Voice #01: "}},
          {"PgUp", {VoiceSummaries, "   41   Voice 41"}},
          {"PgUp", {VoiceSummaries, "   21   Voice 21"}}}},
        {"Condensed End shows the last voice summaries screen, Ctrl-B and Home at the last screen "
         "bank 1",
         big,
         {"-C"},
         {{"Space", {"Bank #1: Name: Bank 1", "   01  08"}},
          {"End", {VoiceSummaries, "   41   Voice 41"}},
          {"PgDn", {"Press <RETURN> to Exit."}},
          {"Ctrl-B", {"Bank #1: Name: Bank 1", "   01  08"}},
          {"End PgDn Home", {"Bank #1: Name: Bank 1", "   01  08"}}}},
        {"PgUp on a second bank screen that holds only area 21 shows areas 1 to 20",
         "kind full\nbanks 1\nvoices 1\nbank 1 areaCount=21\n",
         {},
         {{"PgDn PgDn PgDn", {"   21  01"}}, {"PgUp", {"Bank #1", "   01  01", "   20  01"}}}},
        {"PgUp on the only bank of a full dump shows the bank summaries",
         SmallFull,
         {},
         {{"PgDn PgDn", {"Bank #1: Name:"}}, {"PgUp", {"BANK SUMMARIES"}}}},
        {"Home in condensed mode at the voice summaries after the only bank shows that bank",
         SmallFull,
         {"-C"},
         {{"Space PgDn", {VoiceSummaries}}, {"Home", {"Bank #1: Name:", "   01  01  Solo"}}}},
        {"Ctrl-B in condensed mode shows the first screen of bank 1",
         big,
         {"-C"},
         {{"Space PgDn PgDn PgDn", {"Bank #2: Name: Bank 2", "   21  35"}},
          {"Ctrl-B", {"Bank #1: Name: Bank 1", "   01  08"}}}},
        {"Condensed mode toggled at voice page 25 and back shows the voice summaries from voice 21",
         big,
         {},
         {{"v 2 5 Enter", {"Voice #25: "}},
          {"c", {VoiceSummaries, "   21   Voice 21", "C"}},
          {"c", {VoiceSummaries, "   21   Voice 21", "   40   Voice 40"}}}},
        {"Condensed mode toggled at voice 25 of 25 and back keeps the summaries of 21 to 25",
         voices_25,
         {},
         {{"v 2 5 Enter c", {VoiceSummaries, "   21   Voice 21", "   25   Voice 25"}},
          {"c", {VoiceSummaries, "   21   Voice 21", "   25   Voice 25"}},
          {"c", {VoiceSummaries, "   21   Voice 21", "   25   Voice 25"}}}},
        {"Condensed mode toggled on a bank's second screen and back keeps that screen",
         big,
         {},
         {{"PgDn PgDn PgDn", {"Bank #1: Name: Bank 1", "   21  28"}},
          {"c", {"Bank #1: Name: Bank 1", "   21  28"}},
          {"c", {"Bank #1: Name: Bank 1", "   21  28"}}}},
        {"Condensed mode toggled at the bank summaries shows bank 1",
         big,
         {},
         {{"PgDn", {"BANK SUMMARIES"}}, {"c", {"Bank #1: Name: Bank 1", "   01  08"}}}},
        {"A bank dump pages to its end",
         BankDump,
         {},
         {{"Space", {"Bank #1: Name: Drums"}},
          {"PgDn", {VoiceSummaries, "   02   Snare"}},
          {"PgDn", {"Voice #01: "}},
          {"PgDn PgDn", {"Voice #02: "}},
          {"PgDn PgDn", {"Press <RETURN> to Exit."}},
          {"PgUp", {"Voice #02: "}}}},
        {"PgUp on a bank dump's second bank screen shows the first",
         "kind bank\nvoices 1\nbank 1 areaCount=25 bankName=\"Wide\"\n",
         {},
         {{"Space PgDn", {"   21  01"}}, {"PgUp", {"Bank #1: Name: Wide", "   01  01"}}}},
        {"PgUp on the only voice of a bank dump shows the voice summaries",
         "kind bank\nvoices 1\nbank 1 areaCount=1\nvoice 1 voiceName=\"Solo\"\n",
         {},
         {{"Space PgDn PgDn", {"Voice #01: Solo"}}, {"PgUp", {VoiceSummaries, "   01   Solo"}}}},
        {"PgUp on the only voice of a full dump without banks shows the voice summaries",
         "kind full\nbanks 0\nvoices 1\nvoice 1 voiceName=\"Solo\"\n",
         {},
         {{"PgDn PgDn PgDn", {"Voice #01: Solo"}}, {"PgUp", {VoiceSummaries, "   01   Solo"}}}},
        {"Condensed bank: bank, summaries, last screen",
         BankDump,
         {"-C"},
         {{"Space", {"Bank #1: Name: Drums"}},
          {"PgDn", {VoiceSummaries}},
          {"PgDn", {"Press <RETURN> to Exit."}},
          {"PgUp", {VoiceSummaries, "   01   Kick"}}}},
        {"A voice dump: two detail screens, then the last screen",
         VoiceDump,
         {},
         {{"Space", {"Voice #01: Flute"}},
          {"PgDn PgDn", {"Press <RETURN> to Exit."}},
          {"v", {"Voice #01: Flute"}}}},
        {"A listing started at a condensed last screen comes back to it",
         BankDump,
         {"-C"},
         {{"Space PgDn PgDn", {"Press <RETURN> to Exit."}},
          {"l o Enter", {" Listing written to o.fzl. "}},
          {"Down", {"Press <RETURN> to Exit."}}}},
        {"A listing started at a voice dump's last screen comes back to it",
         VoiceDump,
         {},
         {{"Space PgDn PgDn", {"Press <RETURN> to Exit."}},
          {"l o Enter", {" Listing written to o.fzl. "}},
          {"Down", {"Press <RETURN> to Exit."}}}},
        {"Home in condensed mode on an effect dump shows the effect page again",
         EffectDump,
         {"-C"},
         {{"Home", {"Effect Data:"}}}},
        {"End without voices goes to the last screen of a full dump",
         NoVoicesFull,
         {},
         {{"End", {"Press <RETURN> to Exit."}}}},
        {"End without voices goes to the last screen",
         NoVoicesBank,
         {},
         {{"Space End", {"Press <RETURN> to Exit."}}}},
        {"Reload asks for new input in the settings menu",
         EffectDump,
         {},
         {{"r n", {"Effect Data:"}},
          {"r y", {" Input Options "}},
          {"Down Enter D R U M S . F Z B Enter", {"This is a Bank File: 2 Voices."}},
          {"Space", {"Bank #1: Name: Drums"}}}},
        {"Download from the prompt replaces the data and keeps condensed mode",
         EffectDump,
         {"-C", "-Msim:DRUMS.FZB,fast"},
         {{"d y", {"Parameters transfered."}},
          {"Space", {"This is a Bank File: 2 Voices  [[BRIEF]]."}},
          {"Space", {"Bank #1: Name: Drums"}}}},
        {"Upload sends the full dump's parameters to the sampler, whose download brings them back",
         big + "pcm 20\n",
         {"-Msim:DRUMS.FZB,fast"},
         {{"u", {" The sampler's parameters will be replaced."}},
          {"y", {" The dump also holds 20 sample blocks (about 0.2 minutes)."}},
          {"n", {"Parameters sent to the FZ."}},
          {"d y", {"Parameters transfered."}},
          {"Space",
           {"Input from FZ-1/10M (MIDI channel 1)", "Full Dump Parameters: 3 Banks, 45 Voices."}}}},
        {"A download that cannot reach the interface goes back to the data",
         EffectDump,
         {"-Msim:none,silent=0,fast"},
         {{"d y", {" Unable to access the MPU interface. "}}, {"Space", {"Effect Data:"}}}},
        {"Without banks, PgUp from the voice summaries shows the bank summaries",
         "kind full\nbanks 0\nvoices 3\n",
         {},
         {{"PgDn PgDn", {VoiceSummaries}}, {"PgUp", {"BANK SUMMARIES"}}}},
        {"Without banks, condensed mode toggled at the effect page shows the voice summaries",
         "kind full\nbanks 0\nvoices 3\n",
         {},
         {{"c", {VoiceSummaries}}}},
        {"Without banks in condensed mode the voice summaries are the first screen",
         "kind full\nbanks 0\nvoices 3\n",
         {"-C"},
         {{"Space", {VoiceSummaries}}, {"PgUp", {VoiceSummaries, "This is the first screen."}}}},
        {"Without banks and voices the listing still ends at its last screen",
         "kind full\nbanks 0\nvoices 0\n",
         {},
         {{"PgDn", {"BANK SUMMARIES"}},
          {"PgDn", {VoiceSummaries}},
          {"PgDn", {"Press <RETURN> to Exit."}}}},
        {"A bank whose area count is above 64 ends at area 64",
         "kind full\nbanks 1\nvoices 1\nbank 1 areaCount=200\n",
         {},
         {{"PgDn PgDn PgDn PgDn PgDn PgDn", {VoiceSummaries}},
          {"PgUp", {"Bank #1", "   61  01", "   64  01"}}}},
        {"End without voices in condensed mode shows the empty voice summaries",
         NoVoicesFull,
         {"-C"},
         {{"Space End", {VoiceSummaries}}}},
    };
}

std::string upper_case_ascii(std::string text) {
    for (char& c : text) c = char(toupper(static_cast<unsigned char>(c)));
    return text;
}

size_t key_count(const std::string& keys) {
    std::istringstream in(keys);
    size_t count = 0;
    for (std::string key; in >> key;) ++count;
    return count;
}

TEST(DriverScenarios, KeysLeadToTheirScreens) {
    for (const Scenario& s : scenarios()) {
        ProgramFolder folder;
        ASSERT_EQ(write_dump(s.dump, folder.file("IN.DMP")), "") << s.name;
        ASSERT_EQ(write_dump(BankDump, folder.file("DRUMS.FZB")), "") << s.name;
        std::string script;
        for (const Step& step : s.steps) script += step.keys + " ";
        std::vector<std::string> args = s.options;
        args.push_back("IN.DMP");
        ProgramResult result = folder.run(args, script + "Esc y");
        EXPECT_EQ(result.status, 0) << s.name << "\n" << result.err;
        EXPECT_EQ(result.out.find("CASE ERROR"), std::string::npos) << s.name;
        size_t shown = 0;
        for (const Step& step : s.steps) {
            shown += key_count(step.keys);
            ASSERT_LT(shown, result.screens.size()) << s.name;
            for (const std::string& text : step.shows)
                EXPECT_NE(result.screens[shown].find(text), std::string::npos)
                    << s.name << ", after \"" << step.keys << "\": " << text << "\n"
                    << result.screens[shown];
        }
    }
}

struct PromptListing {
    const char* name;
    std::vector<std::string> options;
    std::string keysBefore; // to the screen the listing is started from
    std::string shownBefore;
    std::string typedName; // keys typed into the listing file dialog
    const char* file;
};

const PromptListing promptListings[] = {
    {"third bank's second screen", {}, "b 3 Enter PgDn", "   21  42", "o u t", "out.fzl"},
    {"voice summaries 21 to 40", {}, "Ctrl-V PgDn", "   21   Voice 21", "s u m . t x t", "sum.txt"},
    {"voice page 45, second screen", {}, "End", "Voice #45: ", "e n d", "end.fzl"},
    {"voice page 45, second screen, by End from voice 1",
     {},
     "v Enter End",
     "Voice #45: Voice 45      (cont.)",
     "e n d",
     "end.fzl"},
    {"voice page 1, second screen, by PgUp from voice 2",
     {},
     "v 2 Enter PgUp",
     "Voice #01: Voice 01      (cont.)",
     "o u t",
     "out.fzl"},
    {"condensed, first screen of bank 1", {"-C"}, "Space", "   01  08", "o u t", "out.fzl"},
    {"condensed, second screen of bank 2",
     {"-C"},
     "Space b 2 Enter PgDn",
     "   21  35",
     "o u t",
     "out.fzl"},
    {"condensed, voice summaries 41 to 45",
     {"-C"},
     "Space End",
     "   41   Voice 41",
     "o u t",
     "out.fzl"},
};

TEST(DriverScenarios, ListingFromThePromptWritesEverythingAndReturnsToTheScreen) {
    for (const PromptListing& c : promptListings) {
        ProgramFolder folder;
        ASSERT_EQ(write_dump(big_full_dump(), folder.file("IN.DMP")), "");
        // The listing from the prompt has the same pages as -L writes; only its output line
        // differs.
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-LWHOLE", "IN.DMP"});
        ASSERT_EQ(folder.run(args).status, 0) << c.name;
        const std::string complete = folder.read("WHOLE.fzl");
        const size_t pagesStart = complete.find("\nFull Dump Parameters");
        ASSERT_NE(pagesStart, std::string::npos) << c.name;
        std::string keys = c.keysBefore + " l " + c.typedName + " Enter";
        args = c.options;
        args.push_back("IN.DMP");
        // The confirmation stands over the screen until the next key, here one that is refused.
        ProgramResult result = folder.run(args, keys + " B Esc y");
        EXPECT_EQ(result.status, 0) << c.name << "\n" << result.err;
        size_t before = key_count(c.keysBefore), after = key_count(keys);
        ASSERT_LT(after, result.screens.size()) << c.name;
        EXPECT_NE(result.screens[before].find(c.shownBefore), std::string::npos) << c.name;
        EXPECT_NE(result.screens[after].find(std::string(" Listing written to ") + c.file + ". "),
                  std::string::npos)
            << c.name;
        EXPECT_EQ(result.screens[after + 1], result.screens[before]) << c.name;
        std::string listing = folder.read(c.file);
        EXPECT_EQ(listing.substr(0, 21), "Sonavel Version 1.0.\n") << c.name;
        EXPECT_NE(listing.find("Output file: " + upper_case_ascii(c.file) + "\n"),
                  std::string::npos)
            << c.name;
        size_t pages = listing.find("\nFull Dump Parameters");
        ASSERT_NE(pages, std::string::npos) << c.name;
        EXPECT_EQ(listing.substr(pages), complete.substr(pagesStart)) << c.name;
    }
}

struct ReturnAtTheEnd {
    const std::string* dump;
    std::vector<std::string> options;
    std::string keys; // to the last screen
};

const ReturnAtTheEnd returnsAtTheEnd[] = {
    {&SmallFull, {}, "PgDn PgDn PgDn PgDn PgDn PgDn"},
    {&SmallFull, {"-C"}, "Space PgDn PgDn"},
    {&BankDump, {}, "Space PgDn PgDn PgDn PgDn PgDn PgDn"},
    {&BankDump, {"-C"}, "Space PgDn PgDn"},
    {&VoiceDump, {}, "Space PgDn PgDn"},
    {&EffectDump, {}, ""},
};

TEST(DriverScenarios, ReturnAtTheLastScreenEndsTheProgram) {
    for (const ReturnAtTheEnd& c : returnsAtTheEnd) {
        ProgramFolder folder;
        ASSERT_EQ(write_dump(*c.dump, folder.file("IN.DMP")), "");
        std::vector<std::string> args = c.options;
        args.push_back("IN.DMP");
        ProgramResult result = folder.run(args, c.keys + " Enter");
        EXPECT_EQ(result.status, 0) << c.keys << "\n" << result.err;
        const std::string notice = "Thank you for using Sonavel.\n";
        EXPECT_EQ(result.out.substr(result.out.size() - std::min(result.out.size(), notice.size())),
                  notice);
    }
}

// Random walks over the keys that move between screens, on every kind of dump and in both modes:
// whatever the prompt sends on valid data, the driver has an answer for it.
TEST(DriverScenarios, NoKeyOnValidDataEndsInACaseError) {
    const std::vector<std::string> dumps = {big_full_dump(),
                                            BankDump,
                                            VoiceDump,
                                            EffectDump,
                                            NoVoicesFull,
                                            NoVoicesBank,
                                            SmallFull,
                                            "kind full\nbanks 0\nvoices 3\n",
                                            "kind full\nbanks 0\nvoices 0\n"};
    const char* const keys[] = {
        "PgUp", "PgDn", "Home",      "End",       "Ctrl-B",      "Ctrl-V",       "e",
        "c",    "w",    "b 2 Enter", "v 3 Enter", "Click:40,12", "RClick:40,12", "Esc n"};
    std::mt19937 random(37);
    for (const std::string& dump : dumps) {
        for (const char* mode : {"-W", "-C"}) {
            ProgramFolder folder;
            ASSERT_EQ(write_dump(dump, folder.file("IN.DMP")), "");
            for (int walk = 0; walk < 6; ++walk) {
                std::string script = "Space";
                for (int step = 0; step < 25; ++step)
                    script += std::string(" ") + keys[random() % std::size(keys)];
                // Whether a dialog, a notice or the prompt is waiting, this leaves.
                ProgramResult result = folder.run({mode, "IN.DMP"}, script + " Esc Esc y Esc y");
                EXPECT_EQ(result.status, 0) << dump << mode << "\n" << script << "\n" << result.err;
                EXPECT_EQ(result.out.find("CASE ERROR"), std::string::npos) << dump << mode << "\n"
                                                                            << script;
            }
        }
    }
}

} // namespace

} // namespace sonavel
