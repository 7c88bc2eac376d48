// sonavel --map: the SVG file it writes, read back by xmllint (validated against the SVG 1.1 DTD
// that Debian's w3c-sgml-lib installs) and its bars compared with the bank records of the dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/dump_maker.h"
#include "core/dump_reader.h"
#include "shell/program_run.h"

namespace sonavel {

namespace {

// Bank 1 layers two areas and has one more whose voice the dump lacks; bank 2 has no areas; bank
// 3 has one, with its keys reversed; bank 4 counts 70 areas, more than a bank holds.
const char* const TwoBanks = R"(kind full
banks 4
voices 1
bank 1 bankName="A&B <LAYER>" areaCount=3 voiceIndex=0,0,7
bank 1 lowKey=0,45,81 highKey=50,80,127 origKey=30,60,100 minT=1,64,1 maxT=80,127,127
bank 3 bankName="ONE" areaCount=1 lowKey=60 highKey=48 origKey=60 minT=1 maxT=127
bank 4 bankName="MANY" areaCount=70
voice 1 voiceName="PAD"
)";

struct Command {
    int status;
    std::string out;
};

Command run_command(const std::string& command) {
    Command result{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// What xmllint finds for an XPath expression in the file, without its line end.
std::string svg_query(const std::string& svg, const std::string& xpath) {
    std::string out = run_command("xmllint --nonet --xpath \"" + xpath + "\" '" + svg + "'").out;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

struct Bar {
    int area, low, high, orig; // orig -1 in the velocity panel
    bool operator==(const Bar&) const = default;
};

// The bars of one panel as xmllint finds them in the file.
std::vector<Bar> bars_of(const std::string& svg, int bank, const char* view) {
    const std::string xpath =
        "//*[@data-bank='" + std::to_string(bank) + "'][@data-view='" + view + "']/*[@class='bar']";
    const Command found = run_command("xmllint --nonet --xpath \"" + xpath + "\" " + svg);
    std::vector<Bar> bars;
    // Plain string scanning: GCC 12 warns falsely inside std::regex in the sanitizer build.
    for (size_t at = found.out.find("<rect"); at != std::string::npos;
         at = found.out.find("<rect", at + 1)) {
        const std::string element = found.out.substr(at, found.out.find('>', at) - at);
        const auto attribute = [&](const std::string& name) {
            const size_t value = element.find(" data-" + name + "=\"");
            return value == std::string::npos ? -1
                                              : std::stoi(element.substr(value + name.size() + 8));
        };
        bars.push_back({attribute("area"), attribute("low"), attribute("high"), attribute("orig")});
    }
    return bars;
}

// What the bank record says each panel's bars must be.
std::vector<Bar> expected_bars(const BankRecord& bank, bool keys) {
    std::vector<Bar> bars;
    for (int a = 0; a < areas_in_use(bank); ++a)
        bars.push_back(keys ? Bar{a + 1, bank.lowKey[a], bank.highKey[a], bank.origKey[a]}
                            : Bar{a + 1, bank.minT[a], bank.maxT[a], -1});
    return bars;
}

void expect_bars_match_the_dump(const ProgramFolder& folder, const std::string& dump,
                                const std::string& svg) {
    ParameterImage image{};
    const DumpReadResult read = read_dump_file(folder.file(dump), image);
    ASSERT_EQ(read.error, DumpReadError::None);
    const DumpLayout layout{read.header.kind == BankDump ? 1 : int(read.header.bankCount),
                            read.header.voiceCount, false};
    for (int bank = 1; bank <= layout.bankCount; ++bank) {
        const BankRecord& record = bank_at(image, layout, bank);
        EXPECT_EQ(bars_of(folder.file(svg), bank, "keys"), expected_bars(record, true))
            << dump << " bank " << bank;
        EXPECT_EQ(bars_of(folder.file(svg), bank, "velocity"), expected_bars(record, false))
            << dump << " bank " << bank;
    }
}

TEST(BankMapSvg, IsValidSvgWhoseBarsHoldEachAreasRanges) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump(TwoBanks, folder.file("TWO.FZP")), "");
    const std::string demo = std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.FZF";
    ASSERT_EQ(run_command("cp " + demo + " " + folder.file("DEMO.FZF")).status, 0);
    ASSERT_EQ(run_command("cp " + std::string(SONAVEL_SOURCE_DIR) + "/examples/BANK.FZB " +
                          folder.file("BANK.FZB"))
                  .status,
              0);

    // The default type and the default name beside the dump, a name of the user's, a bank dump;
    // each run says where the map went.
    const struct {
        std::vector<std::string> args;
        const char* out;
    } runs[] = {
        {{"--map", "TWO"}, "Wrote the map of 4 banks to TWO.svg.\n"},
        {{"--map=demo map.svg", "DEMO.FZF"}, "Wrote the map of 3 banks to demo map.svg.\n"},
        {{"BANK.FZB", "--map"}, "Wrote the map of 1 bank to BANK.svg.\n"},
    };
    for (const auto& run : runs) {
        const ProgramResult result = folder.run(run.args);
        EXPECT_EQ(result.status, 0) << run.out;
        EXPECT_EQ(result.out, run.out);
        EXPECT_EQ(result.err, "");
    }
    for (const auto& [dump, svg] : {std::pair{"TWO.FZP", "TWO.svg"},
                                    {"DEMO.FZF", "demo map.svg"},
                                    {"BANK.FZB", "BANK.svg"}}) {
        const Command valid =
            run_command("xmllint --noout --nonet --valid '" + folder.file(svg) + "'");
        EXPECT_EQ(valid.status, 0) << svg << "\n" << valid.out;
        if (svg != std::string("demo map.svg")) expect_bars_match_the_dump(folder, dump, svg);
    }

    EXPECT_EQ(folder.read("demo map.svg"),
              read_file_text(std::string(SONAVEL_SOURCE_DIR) + "/examples/DEMO.svg"))
        << "examples/DEMO.svg is the demo's map as the program writes it";

    const std::string two = folder.read("TWO.svg");
    EXPECT_EQ(two.find("<script"), std::string::npos);
    EXPECT_EQ(two.find("href"), std::string::npos) << "no external files";
    EXPECT_NE(two.find("Bank 1: A&amp;B &lt;LAYER&gt; (3 areas)"), std::string::npos);
    EXPECT_NE(two.find("03 (no voice 8)"), std::string::npos);
    EXPECT_NE(two.find("No areas in this bank."), std::string::npos);
    EXPECT_NE(two.find("Bank 3: ONE (1 area)"), std::string::npos);
    EXPECT_NE(two.find("Bank 4: MANY (64 areas shown: the area count 70 is damaged)"),
              std::string::npos);
    // Areas 1 and 2 share keys 45-50 and velocities 64-80: one hatched run in each panel of each.
    EXPECT_EQ(svg_query(folder.file("TWO.svg"), "count(//*[@data-bank='1']/*[@class='overlap'])"),
              "4");
}

// Every bar carries a tooltip with its area, voice and range, faults named; the hatching and the
// dots let the pointer through to the bar beneath. The legend explains the picture's colours,
// grey dashed bars, hatching and dots with the same styles the bars use.
TEST(BankMapSvg, BarsHaveTooltipsAndALegendExplainsThem) {
    ProgramFolder folder;
    ASSERT_EQ(write_dump(TwoBanks, folder.file("TWO.FZP")), "");
    ASSERT_EQ(folder.run({"--map", "TWO.FZP"}).status, 0);
    const std::string svg = folder.file("TWO.svg");
    const std::string bars = "//*[@class='bar']";
    EXPECT_EQ(svg_query(svg, "count(" + bars + ")"),
              svg_query(svg, "count(" + bars + "/*[local-name()='title'])"));
    const struct {
        const char* bank;
        const char* view;
        const char* area;
        const char* title;
    } titles[] = {
        {"1", "keys", "1", "Area 01 PAD: keys C-1 to D03, original key #F01"},
        {"1", "velocity", "2", "Area 02 PAD: velocities 64 to 127"},
        {"1", "keys", "3", "Area 03 (no voice 8): keys A05 to G09, original key E07"},
        {"3", "keys", "1", "Area 01 PAD: keys C04 to C03, original key C04 (reversed)"},
    };
    for (const auto& t : titles)
        EXPECT_EQ(svg_query(svg, std::string("string(//*[@data-bank='") + t.bank +
                                     "'][@data-view='" + t.view +
                                     "']/*[@class='bar'][@data-area='" + t.area +
                                     "']/*[local-name()='title'])"),
                  t.title);
    EXPECT_NE(folder.read("TWO.svg").find(">Keys reversed: Low C04, High C03</text>"),
              std::string::npos)
        << "a range that has no bar is named in its row";
    EXPECT_EQ(
        svg_query(svg, "count(//*[@class='overlap' or @class='orig'][@pointer-events!='none'])"),
        "0");

    const std::string legend = "//*[@class='legend']";
    EXPECT_EQ(svg_query(svg, "normalize-space(" + legend + ")"),
              "An area's keys or velocities, a colour each A voice the dump does not hold "
              "Shared with another area Original key");
    // The legend's swatches against the bars: the first area's colour, the grey of area 3 (its
    // voice is missing), the hatching's fill, the dots' colour.
    const struct {
        std::string legendFill, pictureFill;
    } swatches[] = {
        {"(" + legend + "/*[local-name()='rect'])[1]/@fill",
         "(//*[@data-bank='1']/*[@class='bar'][@data-area='1'])[1]/@fill"},
        {legend + "/*[@stroke-dasharray]/@fill",
         "(//*[@data-bank='1']/*[@class='bar'][@data-area='3'])[1]/@fill"},
        {legend + "/*[local-name()='rect'][@fill='url(#shared)']/@fill",
         "(//*[@class='overlap'])[1]/@fill"},
        {legend + "/*[local-name()='circle']/@fill", "(//*[@class='orig'])[1]/@fill"},
    };
    for (const auto& swatch : swatches) {
        const std::string legendFill = svg_query(svg, "string(" + swatch.legendFill + ")");
        EXPECT_FALSE(legendFill.empty()) << swatch.legendFill;
        EXPECT_EQ(legendFill, svg_query(svg, "string(" + swatch.pictureFill + ")"))
            << swatch.legendFill;
    }
}

TEST(BankMapSvg, FailsWithoutBanksOrWithTheDumpAsTheFile) {
    ProgramFolder folder;
    ASSERT_EQ(run_command("cp " + std::string(SONAVEL_SOURCE_DIR) + "/examples/VOICE.FZV " +
                          folder.file("VOICE.FZV"))
                  .status,
              0);
    ASSERT_EQ(write_dump(TwoBanks, folder.file("TWO.FZF")), "");
    const std::string dump = folder.read("TWO.FZF");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--map", "VOICE.FZV"}, "sonavel: VOICE.FZV holds no banks\n"},
        {{"--map", "MISSING.FZF"}, "sonavel: MISSING.FZF cannot be opened\n"},
        {{"--map"}, "sonavel: --map needs a dump file\n"},
        {{"--map=TWO.FZF", "TWO.FZF"},
         "sonavel: TWO.FZF is the dump itself; name another file for the map\n"},
        {{"--map=VOICE.FZV", "TWO.FZF"},
         "sonavel: VOICE.FZV is a dump file; name another file for the map\n"},
        {{"--map=sub/", "TWO.FZF"},
         "sonavel: cannot write sub/: names a folder (Is a directory)\n"},
    };
    for (const auto& c : cases) {
        const ProgramResult result = folder.run(c.args);
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "") << "the PC is not started";
    }
    EXPECT_FALSE(folder.exists("VOICE.svg"));
    EXPECT_EQ(folder.read("TWO.FZF"), dump) << "the dump is left as it was";
    EXPECT_EQ(folder.read("VOICE.FZV"),
              read_file_text(std::string(SONAVEL_SOURCE_DIR) + "/examples/VOICE.FZV"));
}

} // namespace

} // namespace sonavel
