// Every page written by the core's formatters for small fixtures made by the dump maker, compared
// with the text a listing must hold.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "core/bank_listing.h"
#include "core/dump_maker.h"
#include "core/effect_listing.h"
#include "core/voice_listing.h"

namespace sonavel {

namespace {

std::string source_file(const std::string& path) {
    std::ifstream in(std::string(SONAVEL_SOURCE_DIR) + "/tests/display/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The image the loader would make of a dump description.
ParameterImage image_of(const std::string& description) {
    std::vector<uint8_t> file;
    EXPECT_EQ(make_dump(description, &file), "");
    ParameterImage image;
    clear_parameter_image(image);
    memcpy(image.bytes, file.data(), std::min<size_t>(file.size(), ImageSize));
    return image;
}

using Write = std::function<void(TextSink&, const ParameterImage&, const DumpLayout&)>;

std::string text_of(const Write& write, const ParameterImage& image, const DumpLayout& layout) {
    StringSink sink;
    write(sink, image, layout);
    return sink.text();
}

TEST(ListingPages, EveryPageWritesItsListingText) {
    const struct {
        const char* golden;
        const char* fixture;
        DumpLayout layout;
        Write write;
    } cases[] = {
        {"effect_page.txt",
         "two_banks.txt",
         {2, 3, true},
         [](TextSink& sink, const ParameterImage& image, const DumpLayout&) {
             write_effect_page(sink, image);
         }},
        {"bank_summaries.txt", "two_banks.txt", {2, 3, true}, write_bank_summaries},
        {"bank_page.txt",
         "two_banks.txt",
         {2, 3, true},
         [](TextSink& sink, const ParameterImage& image, const DumpLayout& layout) {
             write_bank_page(sink, image, layout, 1, 0, PageExtent::Whole);
         }},
        {"voice_summaries.txt",
         "voices.txt",
         {1, 3, false},
         [](TextSink& sink, const ParameterImage& image, const DumpLayout& layout) {
             write_voice_summaries(sink, image, layout, 1, PageExtent::Whole);
         }},
        {"voice_page_1.txt",
         "voices.txt",
         {1, 3, false},
         [](TextSink& sink, const ParameterImage& image, const DumpLayout& layout) {
             write_voice_page(sink, image, layout, 1, false);
         }},
        {"voice_page_2.txt",
         "voices.txt",
         {1, 3, false},
         [](TextSink& sink, const ParameterImage& image, const DumpLayout& layout) {
             write_voice_page(sink, image, layout, 2, false);
         }},
        {"voice_detail_wide.txt",
         "voices.txt",
         {1, 3, false},
         [](TextSink& sink, const ParameterImage& image, const DumpLayout& layout) {
             write_voice_detail_first(sink, image, layout, 1, true);
         }},
    };
    for (const auto& c : cases) {
        ParameterImage image = image_of(source_file(std::string("fixtures/") + c.fixture));
        EXPECT_EQ(text_of(c.write, image, c.layout), source_file(std::string("golden/") + c.golden))
            << c.golden;
    }
}

TEST(ListingPages, CountsFromTheDataNeverReadOutsideTheImage) {
    const ParameterImage image = image_of(R"(
        kind full
        banks 1
        voices 4
        bank 1 bankName="DAMAGED" areaCount=300 voiceIndex=0xFF,3
        voice 4 voiceName="FOURTH" waveEnd=100
    )");
    DumpLayout layout{1, 4, true};
    StringSink page;
    EXPECT_EQ(write_bank_page(page, image, layout, 1, 0, PageExtent::Whole), 64);
    EXPECT_EQ(std::count(page.text().begin(), page.text().end(), '\n'), 1 + 64)
        << "64 areas at most";
    EXPECT_NE(page.text().find("\n   01  256               "), std::string::npos)
        << "no voice 256: no name";
    EXPECT_NE(page.text().find("\n   02  04  FOURTH      "), std::string::npos);
    StringSink summaries;
    write_bank_summaries(summaries, image, layout);
    EXPECT_NE(summaries.text().find("DAMAGED        300     000100"), std::string::npos)
        << "the stored count is shown; the samples of the voices inside the image are summed";
}

// A count no sampler writes, of three digits or five, leaves the samples in their column.
TEST(ListingPages, BankSummaryColumnsStayAlignedForAnyAreaCount) {
    const ParameterImage image = image_of(R"(
        kind full
        banks 4
        voices 1
        bank 1 areaCount=3
        bank 2 areaCount=64
        bank 3 areaCount=300
        bank 4 areaCount=65535
    )");
    StringSink summaries;
    write_bank_summaries(summaries, image, DumpLayout{4, 1, true});
    std::istringstream lines(summaries.text());
    std::string line;
    std::getline(lines, line); // the title
    std::getline(lines, line);
    const size_t samplesEnd = line.find("Samples") + std::strlen("Samples");
    for (const char* count : {"03", "64", "300", "65535"}) {
        ASSERT_TRUE(std::getline(lines, line)) << count;
        EXPECT_EQ(line.size(), samplesEnd) << line;
        EXPECT_EQ(line.substr(samplesEnd - 6), "000000") << line;
        EXPECT_EQ(line.substr(22, std::strlen(count)), count) << line;
    }
}

// A screen holds the header and 20 lines; a name that breaks its line takes rows of the screen.
TEST(ListingPages, AScreenEndsWhereItsRowsAreUsed) {
    const ParameterImage image = image_of(R"(
        kind full
        banks 1
        voices 45
        bank 1 areaCount=45 voiceIndex=1
        voice 2 voiceName="TWO ROWS"
        bytes 1461 10
    )"); // a line break in the middle of the name of voice 2, which area 1 plays
    const DumpLayout layout{1, 45, true};
    const struct {
        int first, next;
    } bankScreens[] = {{0, 19}, {19, 39}, {39, 45}, {45, 45}, {-1, -1}};
    for (const auto& screen : bankScreens) {
        StringSink sink;
        EXPECT_EQ(write_bank_page(sink, image, layout, 1, screen.first, PageExtent::Screen),
                  screen.next)
            << screen.first;
    }
    const struct {
        int first, next;
    } voiceScreens[] = {{1, 20}, {20, 40}, {40, 46}, {0, 0}, {46, 46}};
    for (const auto& screen : voiceScreens) {
        StringSink sink;
        EXPECT_EQ(write_voice_summaries(sink, image, layout, screen.first, PageExtent::Screen),
                  screen.next)
            << screen.first;
    }
}

} // namespace

} // namespace sonavel
