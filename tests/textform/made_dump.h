// A dump made by the dump maker from its description, as the text form reads it: the parameter
// image and the layout its header gives.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/dump_maker.h"
#include "textform/text_form_fields.h"

namespace sonavel {

struct MadeDump {
    ParameterImage image{};
    TextLayout layout;

    explicit MadeDump(const std::string& description) {
        std::vector<uint8_t> file;
        EXPECT_EQ(make_dump(description, &file), "");
        memcpy(image.bytes, file.data(), std::min(file.size(), sizeof image.bytes));
        DumpFileHeader header;
        memcpy(&header, image.bytes + HeaderOffset, sizeof header);
        layout = text_layout(header);
    }
};

} // namespace sonavel
