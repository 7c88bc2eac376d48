// Building a full dump from 64 WAV files (1 MB of 16-bit mono at 44.1 kHz, resampled to 36 kHz)
// with sonavel --build, against sndfile-convert of the same files to 16-bit WAV, both measured in
// this run; aim: at most 2, and a peak memory of at most 32 MB. Then what the decoder module costs
// the one command that loads it: --build of one short file against --version, which does not.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"

using namespace sonavel;

namespace {

namespace fs = std::filesystem;

constexpr int Rounds = 9;
constexpr int Files = 64;
constexpr int FramesEach = (1 << 20) / 2 / Files; // 1 MB of samples in all

void put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out.put(char(value >> (8 * i)));
}

// A mono 16-bit WAV file of a decaying tone.
void write_wav(const std::string& path, int frames, double period) {
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    put(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);         // PCM
    put(out, 1, 2);         // mono
    put(out, 44100, 4);     // rate
    put(out, 44100 * 2, 4); // bytes a second
    put(out, 2, 2);         // block align
    put(out, 16, 2);        // bits
    out << "data";
    put(out, frames * 2, 4);
    for (int i = 0; i < frames; i++)
        put(out,
            uint16_t(int16_t(std::lround(20000 * std::exp(-3.0 * i / frames) *
                                         std::sin(2 * M_PI * i / period)))),
            2);
}

} // namespace

int main() {
    const std::string folder = scratch_folder("build-bench");
    const std::string sonavel = std::string(SONAVEL_BUILD_DIR) + "/sonavel";
    std::vector<std::string> build = {sonavel, "--build", "KIT.FZF", "--force"};
    for (int i = 0; i < Files; i++) {
        const std::string name = "hit" + std::to_string(100 + i) + ".wav";
        write_wav(folder + "/" + name, FramesEach, 20 + i);
        build.push_back(name);
    }
    write_wav(folder + "/short.wav", 441, 20);
    const std::string convert =
        "mkdir -p out && for f in hit*.wav; do sndfile-convert -pcm16 \"$f\" \"out/$f\" || exit 1; "
        "done";
    std::vector<double> builds, converts, starts, versions;
    long peak = 0;
    for (int round = 0; round < Rounds; round++) {
        RunFigures figures = run_program(build, folder);
        builds.push_back(figures.seconds);
        peak = std::max(peak, figures.peakKilobytes);
        fs::remove_all(folder + "/out");
        converts.push_back(run_program({"sh", "-c", convert}, folder).seconds);
        starts.push_back(
            run_program({sonavel, "--build", "ONE.FZV", "--force", "short.wav"}, folder).seconds);
        versions.push_back(run_program({sonavel, "--version"}, folder).seconds);
    }
    fs::remove_all(folder);
    std::printf("building a full dump from %d WAV files (1 MB at 44.1 kHz, resampled to 36 kHz): "
                "%.1f ms, sndfile-convert of them %.1f ms: ratio %.2f (median of %d; aim <= 2)\n",
                Files, median(builds) * 1e3, median(converts) * 1e3,
                median(builds) / median(converts), Rounds);
    std::printf("peak memory of the build: %.1f MB (aim <= 32 MB)\n", peak / 1024.0);
    std::printf("--build of one short file %.1f ms, --version %.1f ms: the decoder module and its "
                "libraries cost about %.1f ms, which no other command pays\n",
                median(starts) * 1e3, median(versions) * 1e3,
                (median(starts) - median(versions)) * 1e3);
    return 0;
}
