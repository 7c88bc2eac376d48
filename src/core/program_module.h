// Modules the program loads when a command first needs them (the WAV encoder, the sound decoder):
// their libraries would otherwise be loaded, at a cost, by every start of the program. A module is
// looked for beside the program (in the build tree), then where the installation puts it relative
// to the program's folder, so that an installation under any prefix finds its own.
#pragma once

#include <string>

namespace sonavel {

struct ModuleEntry {
    void* entry = nullptr; // the entry point; null when there is none
    std::string failure;   // why not
};

// The function entryName of the module file moduleName; what names the module in the failure
// ("the WAV encoder cannot be loaded (...)").
ModuleEntry load_program_module(const char* moduleName, const char* entryName, const char* what);

} // namespace sonavel
