// The commands of the command line that run without the screen and the emulated PC: --json,
// --apply, --diff, --map, the disk commands (--put, --delete, --rename, --extract, --format,
// --convert), and -L of an input that loads without a message; and the refusal of a command line
// that is wrong.
#pragma once

#include <optional>

#include "cmdline/command_line.h"
#include "core/replacing_file.h"

namespace sonavel {

// Runs what line asks for when it needs no screen, or prints its refusal (one line on standard
// error); the exit status. None when the screen or the export must run it. watch is told of the
// temporary files written.
std::optional<int> run_screenless_command(const CommandLine& line, const TemporaryFileWatch* watch);

} // namespace sonavel
