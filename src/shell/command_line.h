// The program's arguments: input file, download, MIDI channel and connection, listing file, port,
// default type, condensed and wide mode, help and version.
#pragma once

// Reads argv[1..argc-1] into shellState and viewState. Wrong arguments are reported and parsing
// goes on; an illegal MIDI channel ends the program with status 1, help and version end it with
// status 0.
void parse_command_line(int argc, char** argv);
