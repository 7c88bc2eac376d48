// The program's arguments: input file, download, MIDI channel and connection, listing file, port,
// default type, condensed and wide mode, help and version.
#pragma once

// Reads argv[1..argc-1] into shellState and viewState. Wrong arguments are reported and parsing
// goes on; an illegal MIDI channel ends the program with status 1, help and version end it with
// status 0.
void parse_command_line(int argc, char** argv);

// Whether arg is an option rather than a file name: it starts with '-', or with '/' as on DOS
// when it names no path.
bool is_option(const char* arg);

// The default extension that the letter of a -T option selects; null for an illegal letter.
const char* type_extension(const char* value);
