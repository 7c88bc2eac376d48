/*
 * Fits any text to the sampler's character set and name length, recording what was lost on the
 * way; the result can be empty.
 */
#include "sounds/sampler_name.h"

#include <cctype>

#include "core/name_characters.h"
#include "core/parameter_image.h"

namespace sonavel {

SamplerName sampler_name(const std::string& text) {
    SamplerName result;
    std::string name;
    for (size_t i = 0; i < text.size(); i++) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        // A UTF-8 continuation byte adds nothing, so a two-byte letter gives one '_', not two.
        if ((byte & 0xC0) == 0x80 && i > 0 && static_cast<unsigned char>(text[i - 1]) >= 0x80)
            continue; // the rest of a character begun before
        const char c = static_cast<char>(toupper(byte < 0x80 ? byte : 0));
        if (sampler_name_character(c)) {
            name += c;
        } else {
            name += '_';
            result.changed = true;
        }
    }
    // Cut before the blanks are trimmed, so a blank left at the cut goes too.
    if (name.size() > size_t(NameLength)) {
        name.resize(NameLength);
        result.shortened = true;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    result.name = name;
    return result;
}

} // namespace sonavel
