// Every page over images of random bytes and any counts: the pages read only inside the image (the
// sanitizer build checks every access), never divide by zero and always come to an end.
#include <random>

#include <gtest/gtest.h>

#include "display/bank_pages.h"
#include "display/effect_page.h"
#include "display/listing_capture.h"
#include "display/voice_pages.h"

namespace {

void print_every_page() {
    print_effect_page();
    print_bank_summaries();
    for (int bank = 1; bank <= viewState.bankCount; bank++) {
        viewState.currentBank = static_cast<int8_t>(bank);
        viewState.areaRow = 0;
        print_bank_page();
    }
    viewState.currentVoice = 1;
    print_voice_summaries();
    for (int voice = 1; voice <= viewState.voiceCount; voice++) {
        viewState.currentVoice = static_cast<int8_t>(voice);
        print_voice_page();
    }
}

TEST(AnyImage, EveryPagePrintsWhateverTheImageHolds) {
    const struct {
        int bankCount, voiceCount;
    } counts[] = {{0, 1}, {1, 96}, {8, 64}, {25, 0}, {0, 100}, {127, 127}, {-1, -1}};
    std::mt19937 random(1234);
    for (const auto& count : counts) {
        for (int image = 0; image < 4; image++) {
            for (uint8_t& byte : parameterImage.bytes) byte = static_cast<uint8_t>(random());
            viewState = ViewState{};
            viewState.bankCount = static_cast<int8_t>(count.bankCount);
            viewState.voiceCount = static_cast<int8_t>(count.voiceCount);
            viewState.effectPresent = true;
            viewState.wideMode = image % 2;
            std::string listing = listing_of(print_every_page);
            EXPECT_NE(listing.find("Effect Data:"), std::string::npos);
        }
    }
}

} // namespace
