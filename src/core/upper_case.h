// File names are shown in upper case in progress texts, as DOS showed them.
#pragma once

#include <string>

namespace sonavel {

std::string upper_case(std::string text);

} // namespace sonavel
