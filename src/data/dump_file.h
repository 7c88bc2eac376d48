// The header of the data in the program's image, and loading a dump file into that image.
#pragma once

#include "core/dump_header.h"

// The loader's copy of the header of the data in the image.
extern DumpFileHeader dumpHeader;
// True when the data in the image came from a dump without the header; saving keeps that form.
extern bool dumpHeadless;

// Loads the named dump file into the image and the header copy. 1 on success; 0 after a reported
// failure. A file that ends inside its parameter blocks ends the program with status 1.
int load_dump_file(const char* name);
