// The line that separates the pages of a listing file: 79 dashes, no line break.
#pragma once

#define SEPARATOR_LINE                                                                             \
    "-------------------------------------------------------------------------------"
