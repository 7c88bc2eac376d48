// Start-up, the outer loop that obtains the parameter data, and the display loop that runs the
// listing drivers.
#pragma once

// Sets the start values, prepares screen, mouse and interface port, reads the command line.
void start_up(int argc, char** argv);

// The outer loop; never returns (the program ends through exit_program).
[[noreturn]] void run_outer_loop();

// The title line, the input line and the output line, written into the listing stream when a
// listing file has just been opened.
void write_listing_header();

// Opens the listing file named in shellState and writes its header; a file that cannot be opened
// ends the program with status 1.
void open_listing_file();
