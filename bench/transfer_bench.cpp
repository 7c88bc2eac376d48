// A full download and upload of 25 blocks against the simulated sampler on a cable at the real
// wire speed (3,125 bytes a second each way), each timed against the wire's own bound measured in
// the same run: the bytes that crossed the cable both ways at that speed, plus the upload's
// one-second pause. The protocol is one message out, one reply in, so the two directions add up.
// Then a download and an upload of 64 sample blocks after the parameter blocks, and the same with
// a gap of 2 ms after each message the host sends, against the wire's bound plus the gaps.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "core/dump_maker.h"
#include "data/downloaded_dump.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "platform/batch.h"
#include "platform/midi_connection.h"
#include "platform/mpu401_card.h"
#include "sampler/midi_cable.h"
#include "sampler/sim_connection.h"
#include "shell/midi_interface.h"
#include "transfer/fz_transfer.h"
#include "ui/window.h"

using namespace sonavel;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double WireBytesPerSecond = 1e6 / WireByteMicroseconds;

// Runs one transfer; gives its time and fills the bytes it put on the cable.
double timed(bool (*transfer)(), long* bytes, bool* result) {
    MidiCable& cable = *fz_sim_current_cable();
    const long before = cable.carried;
    const Clock::time_point start = Clock::now();
    *result = transfer();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    *bytes = cable.carried - before;
    return seconds;
}

void report(const char* what, double seconds, long bytes, double pause, double aim = 1.05) {
    const double bound = bytes / WireBytesPerSecond + pause;
    std::printf("%s: %ld bytes on the wire, %.2f s against the wire's %.2f s: ratio %.3f "
                "(aim %.2f or better)\n",
                what, bytes, seconds, bound, seconds / bound, aim);
}

FzSampleDump uploaded;
bool upload_samples() {
    return fz_upload(uploaded);
}

// The download and upload of the sample dump the simulator holds, with gap milliseconds after each
// message the host sends; the gaps count into the bound. False when one failed.
bool time_sample_transfers(int gap) {
    mpu401_card_set_message_gap(gap * 1000);
    MidiCable& cable = *fz_sim_current_cable();
    const char* const names[] = {"download", "upload"};
    for (const char* name : names) {
        const size_t heardBefore = cable.sampler.commands.size();
        long bytes = 0;
        bool result = false;
        clear_parameter_image();
        const double seconds = name == names[0] ? timed(fz_download, &bytes, &result)
                                                : timed(upload_samples, &bytes, &result);
        if (!result) {
            std::fprintf(stderr, "the %s with the sample blocks failed\n", name);
            return false;
        }
        uploaded = heldDownload;
        uploaded.image = parameterImage;
        const double gaps = double(cable.sampler.commands.size() - heardBefore) * gap / 1000;
        char what[96];
        std::snprintf(what, sizeof what, "%s of 2 + 64 blocks, gap %d ms", name, gap);
        report(what, seconds, bytes, (name == names[1] ? 1 : 0) + gaps, 1.02);
    }
    return true;
}

} // namespace

int main() {
    const std::string dir = scratch_folder("transfer-bench");
    const std::string dump = dir + "/FULL.FZP";
    std::string description = "kind full\nbanks 8\nvoices 64\n";
    for (int v = 1; v <= 64; ++v)
        description += "voice " + std::to_string(v) + " attack=" + std::to_string(v) +
                       " voiceName=\"VOICE " + std::to_string(v) + "\"\n";
    const std::string error = write_dump(description, dump);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // The key after the 25-block download, a "y" to each question for the sample blocks; the
    // notice after a download with them closes at the key that follows it.
    batch_reset("Enter y y y");
    make_base_window();
    fz_sim_register_connection();
    std::string openError;
    MidiConnection* connection = midi_open_connection(("sim:" + dump).c_str(), &openError);
    if (!connection) {
        std::fprintf(stderr, "%s\n", openError.c_str());
        return 1;
    }
    mpu401_card_attach(connection, Mpu401DefaultBase);
    if (!open_midi_interface()) return 1;
    clear_parameter_image();

    long bytes = 0;
    bool result = false;
    const double download = timed(fz_download, &bytes, &result);
    if (!result) {
        std::fprintf(stderr, "the download failed\n");
        return 1;
    }
    report("download of 25 blocks", download, bytes, 0);
    dumpHeader.lengthBlocks = ImageBlockCount + 1; // the upload sends all 25 blocks of the image
    const double upload = timed(fz_upload, &bytes, &result);
    if (!result) {
        std::fprintf(stderr, "the upload failed\n");
        return 1;
    }
    report("upload of 25 blocks", upload, bytes, 1);
    mpu401_card_detach();

    // One bank and one voice in two parameter blocks, then the 64 sample blocks.
    const std::string samples = dir + "/SAMPLES.FZF";
    const std::string sampleError = write_dump(
        "kind full\nbanks 1\nvoices 1\npcm 64\nheader openCount=64\nvoice 1 voiceName=\"WAVE\"\n",
        samples);
    if (!sampleError.empty()) {
        std::fprintf(stderr, "%s\n", sampleError.c_str());
        return 1;
    }
    connection = midi_open_connection(("sim:" + samples).c_str(), &openError);
    if (!connection) {
        std::fprintf(stderr, "%s\n", openError.c_str());
        return 1;
    }
    mpu401_card_attach(connection, Mpu401DefaultBase);
    if (!open_midi_interface() || !time_sample_transfers(0) || !time_sample_transfers(2)) return 1;
    mpu401_card_detach();
    batch_finish();
    std::filesystem::remove_all(dir);
    return 0;
}
