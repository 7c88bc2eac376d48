#include "core/program_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace sonavel {

ModuleEntry load_program_module(const char* moduleName, const char* entryName, const char* what) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {nullptr, "the program's own folder is unknown (" + error.message() + ")"};
    const std::filesystem::path folder = program.parent_path();
    std::string failure;
    for (const std::filesystem::path& candidate :
         {folder / moduleName, folder / SONAVEL_MODULE_FOLDER / moduleName}) {
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failure = dlerror();
            continue;
        }
        if (void* entry = dlsym(module, entryName)) return {entry, ""};
        failure = dlerror();
        dlclose(module);
    }
    return {nullptr, std::string(what) + " cannot be loaded (" + failure + ")"};
}

} // namespace sonavel
