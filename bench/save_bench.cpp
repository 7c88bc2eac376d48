// Saving a bank dump with 2,000 sample blocks (2 MB): the prompt's save, which writes a temporary
// file, copies the sample blocks, syncs it and renames it, against `cp` of the same file followed
// by `sync` of the copy, both measured in this run. Aim: at most 1.5.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/dump_maker.h"
#include "data/dump_file.h"
#include "data/dump_saver.h"
#include "data/parameter_image.h"
#include "platform/batch.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "ui/window.h"

using namespace sonavel;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int SampleBlocks = 2000;
constexpr int Rounds = 15;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One save under the typed name, as the prompt's "s" does it. The key after Enter closes the
// closing notice at once, so that the figure is the save's own.
bool save_as(const std::string& typed) {
    batch_reset("\"" + typed + "\" Enter Esc");
    if (!baseWindow) make_base_window();
    select_window(baseWindow);
    return save_dump_file();
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main() {
    const fs::path folder = scratch_folder("save-bench");
    fs::current_path(folder);
    const std::string error =
        write_dump("kind bank\nvoices 9\npcm " + std::to_string(SampleBlocks) +
                       "\nbank 1 bankName=\"BIG BANK\" areaCount=2\n",
                   "BIG.FZB");
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    batch_reset("");
    make_base_window();
    shellState.inputFileName = "BIG.FZB";
    clear_parameter_image();
    if (!load_dump_file("BIG.FZB")) return 1;
    viewState.kindLetter = 'B';

    std::vector<double> saves, copies;
    for (int round = 0; round < Rounds; round++) {
        Clock::time_point start = Clock::now();
        if (!save_as("SAVED")) {
            std::fprintf(stderr, "the save failed\n");
            return 1;
        }
        saves.push_back(seconds_since(start));
        fs::remove("COPY.FZB");
        start = Clock::now();
        run_program({"cp", "BIG.FZB", "COPY.FZB"}, folder);
        run_program({"sync", "COPY.FZB"}, folder);
        copies.push_back(seconds_since(start));
    }
    batch_finish();
    const bool same = file_text("SAVED.FZB") == file_text("BIG.FZB");
    const auto bytes = fs::file_size("BIG.FZB");
    fs::current_path("/");
    fs::remove_all(folder);
    if (!same) {
        std::fprintf(stderr, "the saved file differs from the one loaded\n");
        return 1;
    }
    std::printf("saving a bank dump of %d sample blocks (%ju bytes): %.1f ms, cp and sync of the "
                "copy %.1f ms: ratio %.2f (median of %d; aim <= 1.5)\n",
                SampleBlocks, static_cast<uintmax_t>(bytes), median(saves) * 1e3,
                median(copies) * 1e3, median(saves) / median(copies), Rounds);
    return 0;
}
