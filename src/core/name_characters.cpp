#include "core/name_characters.h"

#include <cstring>

namespace sonavel {

bool sampler_name_character(char c) {
    return c != '\0' && strchr(SamplerNameCharacters, c) != nullptr;
}

} // namespace sonavel
