#include "sounds/build_command.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/dump_writer.h"
#include "core/file_target.h"
#include "core/glyph_text.h"
#include "core/text_sink.h"
#include "disk/disk_image.h"
#include "disk/disk_names.h"
#include "disk/disk_writer.h"
#include "diskcmd/disk_command_run.h"
#include "sounds/build_plan.h"
#include "sounds/dump_assembly.h"
#include "sounds/note_names.h"

namespace sonavel {

namespace {

constexpr int MaxBanks = 8;
constexpr int MaxVoices = 64;
constexpr int MaxMemoryMegabytes = 32; // the reach of a loop start's 24-bit address

const struct {
    const char* extension;
    DumpKind kind;
} outputKinds[] = {{".fzf", FullDump}, {".fzb", BankDump}, {".fzv", VoiceDump}};

// A refusal: nothing is written.
struct Refusal {
    std::string text;
};

std::optional<DumpKind> output_kind(const std::string& output) {
    std::string extension = std::filesystem::path(output).extension().string();
    for (char& c : extension) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    for (const auto& known : outputKinds)
        if (extension == known.extension) return known.kind;
    return std::nullopt;
}

std::string counted(int64_t count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The settings the options give, or why one cannot be taken.
std::string read_settings(const BuildRequest& request, BuildSettings* settings) {
    if (!request.rate.empty()) {
        static const struct {
            const char* given;
            int rate;
        } rates[] = {{"36", 36000}, {"18", 18000}, {"9", 9000}};
        const auto rate = std::find_if(std::begin(rates), std::end(rates),
                                       [&](const auto& r) { return request.rate == r.given; });
        if (rate == std::end(rates)) return "--rate takes 36, 18 or 9 (kHz), not " + request.rate;
        settings->rate = rate->rate;
    }
    if (!request.key.empty()) {
        const std::optional<int> key = note_of_key(request.key);
        if (!key)
            return "--key takes a note from C-1 to G9 or a number from 0 to 127, not " +
                   request.key;
        settings->key = *key;
    }
    if (!request.memory.empty()) {
        const std::string& text = request.memory;
        const bool digits =
            !text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), [](char c) {
                return isdigit(static_cast<unsigned char>(c));
            });
        const int megabytes = digits ? std::stoi(text) : 0;
        if (megabytes < 1 || megabytes > MaxMemoryMegabytes)
            return "--memory takes the wave memory in MB, 1 to " +
                   std::to_string(MaxMemoryMegabytes) + ", not " + text;
        settings->memorySamples = int64_t{megabytes} << 19;
    }
    return "";
}

// The kind of dump a disk gets: a full dump of several banks, a voice dump of an audio file named
// by itself, else a bank dump.
DumpKind disk_file_kind(const BuildPlan& plan) {
    if (plan.banks.size() > 1) return FullDump;
    return !plan.banks.empty() && plan.banks[0].loneFile ? VoiceDump : BankDump;
}

// Why the plan does not fit a dump of kind; empty when it does.
std::string limits_refusal(const BuildPlan& plan, DumpKind kind, const BuildSettings& settings) {
    const int banks = int(plan.banks.size()), voices = int(plan.voices.size());
    if (voices == 0) return "no source gives a sound to build";
    if (kind == VoiceDump && voices > 1)
        return "a voice dump holds one voice; the sources give " + std::to_string(voices);
    if (kind == BankDump && banks > 1)
        return "a bank dump holds one bank; the sources give " + std::to_string(banks);
    if (banks > MaxBanks)
        return "a full dump holds at most 8 banks; the sources give " + std::to_string(banks);
    if (voices > MaxVoices)
        return "a dump holds at most 64 voices; the sources give " + std::to_string(voices);
    for (const BankPlan& bank : plan.banks)
        if (bank.areas.size() > size_t(MaxAreas))
            return bank.source + " gives " + std::to_string(bank.areas.size()) +
                   " areas; a bank holds at most 64";
    const int64_t needed = planned_samples(plan);
    if (needed > settings.memorySamples) {
        const int64_t megabytes = (needed * 2 + (1 << 20) - 1) >> 20;
        return "the sounds need " + std::to_string(megabytes) + " MB of wave memory (" +
               counted(needed, "sample") + "); the sampler's " +
               std::to_string(settings.memorySamples >> 19) + " MB hold " +
               counted(settings.memorySamples, "sample") + " (--memory MB)";
    }
    return "";
}

// Decodes every sample of plan; those that cannot be read or are silent are left out.
void decode_samples(BuildPlan& plan, const SoundCodec& codec) {
    std::vector<bool> gone(plan.samples.size(), false);
    for (size_t s = 0; s < plan.samples.size(); s++) {
        SampleFile& sample = plan.samples[s];
        sample.samples.assign(size_t(sample.frames), 0);
        int64_t clipped = 0;
        const SoundDecoding decoding{sample.path.c_str(), sample.rate, sample.frames,
                                     sample.samples.data(), &clipped};
        std::string why;
        if (const char* failure = codec.decode(&decoding))
            why = std::string("unreadable (") + failure + ")";
        else if (clipped > 0)
            plan.notes.push_back(sample.path + ": " + counted(clipped, "sample") +
                                 " beyond full scale " + (clipped == 1 ? "is" : "are") +
                                 " held at full scale.");
        else if (std::all_of(sample.samples.begin(), sample.samples.end(),
                             [](int16_t v) { return v == 0; }))
            why = "silent";
        if (why.empty()) continue;
        plan.skipped.push_back(sample.path + ": " + why + "; left out.");
        std::vector<int16_t>().swap(sample.samples);
        gone[s] = true;
    }
    drop_samples(plan, gone);
}

// " (the system's text)" for an error number, nothing for none.
std::string reason(int systemError) {
    return systemError ? std::string(" (") + strerror(systemError) + ")" : std::string();
}

std::string write_failure(const std::string& output, const DumpWriteResult& result) {
    return "cannot write " + output + ": it " + dump_write_error_text(result.error) +
           reason(result.systemError);
}

class Build {
  public:
    Build(const BuildRequest& request, FILE* out, FILE* err)
        : request(request), out(out), err(err) {}

    int run() {
        const std::string refusal = build();
        FileSink notes(out);
        for (const std::string& line : plan.notes) sink_printf(notes, "%s\n", line.c_str());
        for (const std::string& line : plan.skipped) fprintf(err, "%s\n", line.c_str());
        if (!refusal.empty()) {
            fprintf(err, "sonavel: %s; nothing is written.\n", refusal.c_str());
            return BuildRefused;
        }
        const std::string written =
            diskFile.empty() ? request.output
                             : disk_image_name(request.output)->path + ":" + glyph_text(diskFile);
        sink_printf(notes, "Wrote %s: %s, %s, %s.\n", written.c_str(),
                    counted(banks, "bank").c_str(), counted(voices, "voice").c_str(),
                    counted(samples, "sample").c_str());
        // A report that standard output does not take is a failure, as the other commands'.
        if (!notes.flush()) {
            fprintf(err, "sonavel: cannot write standard output%s\n",
                    reason(notes.system_error()).c_str());
            return BuildRefused;
        }
        return plan.skipped.empty() ? BuildDone : BuildSkipped;
    }

  private:
    const BuildRequest& request;
    FILE* out;
    FILE* err;
    BuildPlan plan;
    int banks = 0, voices = 0;
    int64_t samples = 0;

    // Empty when the output was written, else why nothing was.
    std::string build() {
        std::optional<DumpKind> kind = output_kind(request.output);
        const std::optional<DiskImageName> disk = disk_image_name(request.output);
        if (!kind && !disk)
            return request.output +
                   " is not a dump to build: name a .FZF, .FZB or .FZV file, or DISK.IMG:NAME";
        BuildSettings settings;
        if (std::string why = read_settings(request, &settings); !why.empty()) return why;
        if (disk) {
            if (std::string why = open_disk(*disk); !why.empty()) return why;
        } else if (!request.force && check_file_target(request.output).exists) {
            return request.output + " exists already; --force replaces it";
        }
        std::string failure;
        const SoundCodec* codec = sound_codec(&failure);
        if (!codec) return failure;
        // Audio files named by themselves make a bank named after the dump.
        const std::string stem =
            disk ? (disk->selector.empty() ? std::filesystem::path(disk->path).stem().string()
                                           : disk->selector)
                 : std::filesystem::path(request.output).stem().string();
        plan = plan_build(request.sources, settings, *codec, stem);
        if (disk) kind = disk_file_kind(plan);
        if (std::string why = limits_refusal(plan, *kind, settings); !why.empty()) return why;
        decode_samples(plan, *codec);
        if (plan.voices.empty()) return "no source gives a sound to build";
        const AssembledDump dump = assemble_dump(plan, *kind);
        const DumpToWrite toWrite{
            *dump.image, dump.parameterBlocks, {held_bytes(dump.wave)}, request.watch};
        if (disk) {
            if (std::string why = put_on_disk(toWrite, *kind); !why.empty()) return why;
        } else {
            const DumpWriteResult written = write_dump_file(toWrite, request.output);
            if (written.error != DumpWriteError::None)
                return write_failure(request.output, written);
        }
        banks = *kind == FullDump ? int(plan.banks.size()) : *kind == BankDump ? 1 : 0;
        voices = int(plan.voices.size());
        samples = int64_t(dump.wave.size() / 2);
        return "";
    }

    // The disk image named, read (or a new empty disk), and the name the dump gets on it: empty
    // when it may be put there, else why not.
    std::string open_disk(const DiskImageName& disk) {
        diskFile = disk_name_form(disk.selector);
        if (!diskFile.empty())
            if (std::string refusal = disk_name_refusal(diskFile); !refusal.empty())
                return "the name \"" + glyph_text(diskFile) + "\" " + refusal;
        if (std::string refusal = open_image_to_change(disk_run(), disk.path, true, &image);
            !refusal.empty())
            return refusal;
        for (const DiskFile& file : image.disk.files)
            if (!request.force && !diskFile.empty() && disk_name_form(file.name) == diskFile)
                return disk.path + ":" + glyph_text(diskFile) +
                       " exists already; --force replaces it";
        return "";
    }

    DiskCommandRun disk_run() const { return {out, err, request.watch, request.force, "", false}; }

    // The dump put on the disk under its name (by default the one a dump put there gets) and the
    // image written back; empty, or why nothing was written.
    std::string put_on_disk(const DumpToWrite& dump, DumpKind kind) {
        std::vector<uint8_t> bytes;
        if (const DumpWriteResult made = write_dump_bytes(dump, bytes);
            made.error != DumpWriteError::None)
            return write_failure(request.output, made);
        if (diskFile.empty())
            diskFile = default_disk_file_name(bytes.data(), bytes.size(), kind, image.path);
        const DiskChange change = add_disk_file(
            image.disk, {diskFile, DiskFileType(kind), bytes.data(), bytes.size()}, request.force);
        if (!change.refusal.empty())
            return image.path + ":" + glyph_text(diskFile) + ": " + glyph_text(change.refusal);
        for (const std::string& note : change.notes) plan.notes.push_back(glyph_text(note));
        return write_image_back(image, request.watch);
    }

    ImageToChange image;  // a disk image to put the dump on
    std::string diskFile; // its name there
};

} // namespace

int run_build_command(const BuildRequest& request, FILE* out, FILE* err) {
    return Build(request, out, err).run();
}

} // namespace sonavel
