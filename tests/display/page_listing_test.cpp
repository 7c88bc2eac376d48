// Every page printed into a listing file for small fixtures made by the dump maker, compared with
// the text a listing must hold.
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "display/bank_pages.h"
#include "display/effect_page.h"
#include "display/listing_capture.h"
#include "display/voice_pages.h"
#include "shell/view_state.h"

namespace {

std::string source_file(const std::string& path) {
    std::ifstream in(std::string(SONAVEL_SOURCE_DIR) + "/tests/display/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct PageCase {
    const char* golden;
    const char* fixture;
    int bankCount, voiceCount;
    bool effectPresent;
    std::function<void()> setUp;
    std::function<void()> print;
};

void print_bank_page_only() {
    print_bank_page();
}
void print_voice_summaries_only() {
    print_voice_summaries();
}
void print_voice_page_only() {
    print_voice_page();
}

TEST(PageListing, EveryPagePrintsItsListingText) {
    const PageCase cases[] = {
        {"effect_page.txt", "two_banks.txt", 2, 3, true, [] {}, print_effect_page},
        {"bank_summaries.txt", "two_banks.txt", 2, 3, true, [] {}, print_bank_summaries},
        {"bank_page.txt", "two_banks.txt", 2, 3, true, [] { viewState.currentBank = 1; },
         print_bank_page_only},
        {"voice_summaries.txt", "voices.txt", 1, 3, false, [] { viewState.currentVoice = 1; },
         print_voice_summaries_only},
        {"voice_page_1.txt", "voices.txt", 1, 3, false, [] { viewState.currentVoice = 1; },
         print_voice_page_only},
        {"voice_page_2.txt", "voices.txt", 1, 3, false, [] { viewState.currentVoice = 2; },
         print_voice_page_only},
        {"voice_detail_wide.txt", "voices.txt", 1, 3, false,
         [] {
             viewState.currentVoice = 1;
             viewState.wideMode = true;
         },
         print_voice_detail_first},
    };
    for (const PageCase& c : cases) {
        load_description(source_file(std::string("fixtures/") + c.fixture), c.bankCount,
                         c.voiceCount, c.effectPresent);
        c.setUp();
        EXPECT_EQ(listing_of(c.print), source_file(std::string("golden/") + c.golden)) << c.golden;
    }
}

TEST(PageListing, CountsFromTheDataNeverReadOutsideTheImage) {
    load_description(R"(
        kind full
        banks 1
        voices 4
        bank 1 bankName="DAMAGED" areaCount=300 voiceIndex=0xFF,3
        voice 4 voiceName="FOURTH" waveEnd=100
    )",
                     1, 4, true);
    viewState.currentBank = 1;
    std::string page = listing_of(print_bank_page_only);
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 1 + 64) << "64 areas at most";
    EXPECT_NE(page.find("\n   01  256               "), std::string::npos)
        << "no voice 256: no name";
    EXPECT_NE(page.find("\n   02  04  FOURTH      "), std::string::npos);
    EXPECT_NE(listing_of(print_bank_summaries).find("DAMAGED        300      000100"),
              std::string::npos)
        << "the stored count is shown; the samples of the voices inside the image are summed";

    viewState.voiceCount = 127; // a signed byte: the summaries must not wrap round to voice -128
    viewState.currentVoice = 1;
    std::string summaries = listing_of(print_voice_summaries_only);
    EXPECT_EQ(std::count(summaries.begin(), summaries.end(), '\n'), 2 + 127);
}

} // namespace
