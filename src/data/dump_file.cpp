#include "data/dump_file.h"

DumpFileHeader dumpHeader;
bool dumpHeadless = false;
