// Killing a program run at points of a write through a temporary file: where the temporary file
// is, and a kill once it holds a given number of bytes.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <filesystem>

#include "shell/program_run.h"

namespace sonavel {

// The temporary file of a write (named FZ and six more characters, beside its target), if there
// is one.
std::filesystem::path temporary_file(const ProgramFolder& folder);

// Waits until the temporary file holds at least bytes (or the program has ended), then sends the
// program signal and waits for its end, whose status goes to status. True when the signal came
// while the temporary file was there.
bool kill_after(const ProgramFolder& folder, pid_t child, uintmax_t bytes, int signal = SIGKILL,
                int* status = nullptr);

} // namespace sonavel
