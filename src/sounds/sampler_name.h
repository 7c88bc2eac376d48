// Names for voices and banks made from file names: 12 characters of the sampler's set.
#pragma once

#include <string>

namespace sonavel {

struct SamplerName {
    std::string name;       // at most 12 characters, no blanks at its end
    bool shortened = false; // the text was longer
    bool changed = false;   // characters outside the set were replaced by '_'
};

// text with lower-case letters in capitals and every other character the sampler's names do not
// hold (a character of several UTF-8 bytes counting as one) as '_', cut to 12 characters.
SamplerName sampler_name(const std::string& text);

} // namespace sonavel
