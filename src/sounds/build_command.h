// sonavel --build: a voice, bank or full dump made from audio files, folders of them and SFZ
// instruments, without the emulated PC. Everything is read, checked and decoded before the
// output is written, through a temporary file that replaces it only when complete.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/replacing_file.h"

namespace sonavel {

struct BuildRequest {
    std::string output;
    std::vector<std::string> sources{};
    std::string rate{}, key{}, memory{};       // as given; empty when not given
    bool force = false;                        // an existing output is replaced
    const TemporaryFileWatch* watch = nullptr; // told of the temporary file while it exists
};

enum BuildStatus { BuildDone = 0, BuildRefused = 1, BuildSkipped = 2 };

// Runs the build: the notes to out, the sources left out and a refusal to err. 0 when every
// source went in, 1 when nothing was written, 2 when the output was written without some sources.
int run_build_command(const BuildRequest& request, FILE* out, FILE* err);

} // namespace sonavel
