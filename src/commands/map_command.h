// `sonavel --map[=FILE.svg] DUMP`: writes the bank maps of a dump as one SVG file and ends, without
// the screen, the keyboard or the emulated PC.
#pragma once

#include <string>

namespace sonavel {

struct TemporaryFileWatch;

// Writes the map of dumpFile to svgFile (empty: the dump's name with .svg), its temporary file
// told to watch; the exit status, 0 or 1.
int run_map_command(const std::string& svgFile, const std::string& dumpFile,
                    const TemporaryFileWatch* watch = nullptr);

} // namespace sonavel
