// Runs page code against an image made by the dump maker and gives back what it printed into a
// listing file.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/dump_maker.h"
#include "data/parameter_image.h"
#include "session/listing_stream.h"
#include "session/view_state.h"

namespace sonavel {

// Fills the image from a dump description, as the loader would, and sets the view state's counts.
inline void load_description(const std::string& description, int bankCount, int voiceCount,
                             bool effectPresent) {
    std::vector<uint8_t> file;
    ASSERT_EQ(make_dump(description, &file), "");
    clear_parameter_image();
    memcpy(parameterImage.bytes, file.data(), std::min<size_t>(file.size(), ImageSize));
    viewState = ViewState{};
    viewState.bankCount = static_cast<int8_t>(bankCount);
    viewState.voiceCount = static_cast<int8_t>(voiceCount);
    viewState.effectPresent = effectPresent;
    viewState.voiceDetailHalf = 1;
    viewState.groupHigh = 64;
}

// What print writes into a listing file.
template <typename Print>
std::string listing_of(Print print) {
    FILE* file = tmpfile();
    listing_set_file(file);
    print();
    listing_set_file(nullptr);
    std::string text;
    rewind(file);
    for (int c; (c = fgetc(file)) != EOF;) text += static_cast<char>(c);
    fclose(file); // NOLINT(bugprone-unused-return-value): read back already
    return text;
}

} // namespace sonavel
