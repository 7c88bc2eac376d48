// The characters of the sampler's names (voices, banks, disks and their files): capitals, digits,
// the blank and the ASCII punctuation that names on circulating FZ disks use. The sampler's own
// set is not publicly documented; it is kept in this one place so that names written by the
// sampler can settle it.
#pragma once

namespace sonavel {

inline constexpr const char* SamplerNameCharacters =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_";

// True when c is one of them.
bool sampler_name_character(char c);

} // namespace sonavel
