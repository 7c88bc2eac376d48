#include "data/dump_file.h"

namespace sonavel {

DumpFileHeader dumpHeader;
bool dumpHeadless = false;
bool dumpCountsInferred = false;

} // namespace sonavel
