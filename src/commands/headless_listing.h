// `sonavel -L` without the emulated PC: when the arguments ask for nothing but a listing file of a
// dump, a disk image's directory or a file in a disk image that reads without fault, the listing is
// written through the core and the disk layer alone, and standard output and error get what batch
// mode shows of such a run (the screen's text, the notices' texts). Nothing takes over the
// terminal.
#pragma once

#include <optional>
#include <vector>

#include "cmdline/command_line.h"
#include "core/replacing_file.h"

namespace sonavel {

// The exit status of the listing run; none when the program must start its screen instead: other
// options, no input or no -L, or an input that does not load (its message box and the input
// settings menu wait for keys), such as a damaged image or a disk file that is not there. watch is
// told of the listing's temporary file.
std::optional<int> list_without_screen(const std::vector<Argument>& arguments,
                                       const TemporaryFileWatch* watch);

} // namespace sonavel
