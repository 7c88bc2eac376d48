#include "core/upper_case.h"

#include <cctype>

namespace sonavel {

std::string upper_case(std::string text) {
    for (char& character : text)
        character = static_cast<char>(toupper(static_cast<unsigned char>(character)));
    return text;
}

} // namespace sonavel
