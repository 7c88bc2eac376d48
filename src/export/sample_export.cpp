#include "export/sample_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "export/output_file.h"
#include "export/safe_file_name.h"
#include "export/sample_pool.h"
#include "export/sfz_instrument.h"
#include "export/wav_encoding.h"
#include "export/wav_file.h"

namespace sonavel {

namespace {

constexpr int SamplesPerBlock = ImageBlockSize / 2;
constexpr uint16_t NoVoiceBit = 0x8000;

DumpLayout layout_of(const DumpFileHeader& header) {
    switch (header.kind) {
    case FullDump:
        return {header.bankCount, header.voiceCount, true};
    case BankDump:
        return {1, header.voiceCount, false};
    case VoiceDump:
        return {0, 1, false};
    default:
        return {0, 0, header.kind == EffectDump};
    }
}

std::string refusal(const DumpFileHeader& header, int announcedBlocks) {
    if (header.kind == EffectDump) return "An effect dump holds no samples.";
    if (header.kind > BankDump)
        return "A dump of kind " + std::to_string(header.kind) + " holds no samples.";
    if (announcedBlocks > 0) return "";
    return header.kind == FullDump ? "A parameter dump holds no samples."
                                   : "The dump holds no sample blocks.";
}

std::string two_digits(int number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string voice_title(const VoiceRecord& voice, int number) {
    const std::string name = record_name(voice.voiceName, NameLength);
    return "Voice " + two_digits(number) + (name.empty() ? "" : " " + name);
}

// The original key of the first area that plays voice; the voice's own when none does.
int original_key(const ParameterImage& image, const DumpLayout& layout, int voice) {
    for (int bank = 1; bank <= layout.bankCount; bank++) {
        const BankRecord& record = bank_at(image, layout, bank);
        for (int area = 0; area < areas_in_use(record); area++)
            if (!(record.voiceIndex[area] & NoVoiceBit) && area_voice_number(record, area) == voice)
                return record.origKey[area];
    }
    return voice_at(image, layout, voice).origKey;
}

// Voices whose waves fit in a pool that starts at sample rebase.
int voices_fitting(const std::vector<std::pair<int64_t, int64_t>>& waves, int64_t rebase,
                   int64_t poolSamples) {
    return static_cast<int>(std::count_if(waves.begin(), waves.end(), [&](const auto& wave) {
        return wave.first >= rebase && wave.second - rebase <= poolSamples;
    }));
}

// Addresses that lie past the pool come from a dump whose own wave starts elsewhere (a voice
// dump starts at 0 on the sampler, not always in the file). The pool is taken to start at 0 or at
// one of the wave starts, whichever holds the most waves (the lowest on a tie), so that a voice
// with impossible addresses moves no other voice's samples.
int64_t rebase_of(const ParameterImage& image, const DumpLayout& layout, int64_t poolSamples) {
    std::vector<std::pair<int64_t, int64_t>> waves;
    for (int voice = 1; voice <= layout.voiceCount; voice++) {
        const VoiceRecord& record = voice_at(image, layout, voice);
        if (record.soundMode == SoundNone || sample_rate(record.rateCode) == 0 ||
            record.waveEnd <= record.waveStart)
            continue;
        waves.emplace_back(record.waveStart, record.waveEnd);
    }
    std::sort(waves.begin(), waves.end());
    int64_t best = 0;
    int most = voices_fitting(waves, 0, poolSamples);
    for (const auto& wave : waves) {
        const int fitting = voices_fitting(waves, wave.first, poolSamples);
        if (fitting > most) {
            best = wave.first;
            most = fitting;
        }
    }
    return best;
}

// The loops of an exported voice that its sustain and loop end numbers name but that cannot be
// played, each a line of notes; their count.
int name_damaged_loops(const VoiceRecord& record, int voice, std::vector<std::string>* notes) {
    const struct {
        const char* role;
        int number;
    } loops[] = {{"sustain loop", record.sustainLoop}, {"loop end loop", record.lastLoop}};
    int named = 0;
    for (const auto& loop : loops) {
        if (&loop != loops && loop.number == record.sustainLoop) continue; // named once
        const LoopCheck check = check_loop(record, loop.number);
        if (!loop_damaged(check)) continue;
        const std::string what =
            check == LoopCheck::NotALoop
                ? std::string(loop.role) + " number, " + std::to_string(loop.number) +
                      ", names no loop"
                : std::string(loop.role) + ", loop " + std::to_string(loop.number + 1) +
                      (check == LoopCheck::Backwards ? ", runs backwards"
                                                     : ", lies outside the wave");
        notes->push_back(voice_title(record, voice) + ": its " + what + "; it is left out.");
        named++;
    }
    return named;
}

const char* problem_text(SoundProblem problem) {
    switch (problem) {
    case SoundProblem::NoSound:
        return "has no sound";
    case SoundProblem::UnknownRate:
        return "has a sampling rate other than 36, 18 or 9 kHz";
    case SoundProblem::EmptyWave:
        return "has an empty wave";
    default:
        return "has its wave outside the sample data";
    }
}

std::string bank_file_name(const BankRecord& bank, int number) {
    const std::string name = record_name(bank.bankName, NameLength);
    return "Bank " + std::to_string(number) + (name.empty() ? "" : " " + name) + ".sfz";
}

void plan_instruments(const ExportSource& source, const DumpLayout& layout, ExportPlan* plan) {
    InstrumentSource instrument{source.image, layout, {}, -1, ""};
    instrument.wavNames.resize(layout.voiceCount);
    for (const PlannedWav& wav : plan->wavs) instrument.wavNames[wav.voice - 1] = wav.name;
    if (source.header.kind == FullDump)
        instrument.bendRange = std::max<int>(effect_at(*source.image).bendRange(), 0);
    if (layout.bankCount == 0) {
        instrument.title = "The voices of " + source.dumpName + ", written by Sonavel";
        plan->instruments.push_back({"Voices.sfz", voices_instrument(instrument)});
        return;
    }
    for (int bank = 1; bank <= layout.bankCount; bank++) {
        const BankRecord& record = bank_at(*source.image, layout, bank);
        const std::string name = bank_file_name(record, bank);
        instrument.title =
            name.substr(0, name.size() - 4) + " of " + source.dumpName + ", written by Sonavel";
        plan->instruments.push_back({name, bank_instrument(instrument, bank, &plan->notes)});
    }
}

std::string counted(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// Makes folder when it is missing; empty when it is a folder then, else why not.
std::string folder_problem(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(folder, error)) && !fs::exists(folder, error)) {
        const fs::path target = fs::read_symlink(folder, error);
        return "it is a symbolic link to " + target.string() + ", which does not exist";
    }
    fs::create_directories(folder, error);
    if (fs::is_directory(folder)) return "";
    return error ? error.message() : "a file has its name";
}

std::string failure(const std::string& path, const std::string& why) {
    return "Cannot write " + path + ": " + why + ".";
}

} // namespace

ExportPlan plan_export(const ExportSource& source) {
    ExportPlan plan;
    plan.poolBlock = source.parameterBlocks;
    plan.announcedBlocks = source.header.lengthBlocks - source.parameterBlocks;
    plan.refusal = refusal(source.header, plan.announcedBlocks);
    if (!plan.refusal.empty()) return plan;
    const DumpLayout layout = layout_of(source.header);
    const int64_t poolSamples = int64_t{plan.announcedBlocks} * SamplesPerBlock;
    const int64_t rebase = rebase_of(*source.image, layout, poolSamples);
    if (rebase > 0)
        plan.notes.push_back("The wave addresses lie past the sample data; they are read from the "
                             "lowest wave start, " +
                             std::to_string(rebase) + ", on.");
    for (int voice = 1; voice <= layout.voiceCount; voice++) {
        const VoiceRecord& record = voice_at(*source.image, layout, voice);
        VoiceSound sound;
        SoundProblem problem = voice_sound(record, original_key(*source.image, layout, voice),
                                           rebase, poolSamples, &sound);
        if (problem != SoundProblem::None) {
            plan.notes.push_back(voice_title(record, voice) + " " + problem_text(problem) +
                                 "; not exported.");
            if (problem != SoundProblem::NoSound) plan.damaged++;
            continue;
        }
        plan.damaged += name_damaged_loops(record, voice, &plan.notes);
        plan.wavs.push_back({voice, wav_file_name(voice, record.voiceName, NameLength), sound});
    }
    if (plan.wavs.empty()) {
        plan.refusal = "No voice of the dump has a sound to export.";
        return plan;
    }
    plan_instruments(source, layout, &plan);
    return plan;
}

std::vector<std::string> existing_files(const ExportPlan& plan, const std::string& folder) {
    std::vector<std::string> names;
    for (const PlannedWav& wav : plan.wavs) names.push_back(wav.name);
    for (const PlannedInstrument& instrument : plan.instruments) names.push_back(instrument.name);
    std::vector<std::string> existing;
    for (const std::string& name : names) {
        struct stat status;
        if (lstat((folder + "/" + name).c_str(), &status) == 0) existing.push_back(name);
    }
    return existing;
}

ExportResult run_export(const ExportSource& source, const ExportPlan& plan,
                        const std::string& folder, bool replace, const ExportProgress& progress,
                        const TemporaryFileWatch* watch) {
    ExportResult result;
    result.lines = plan.notes;
    auto fail = [&](const std::string& line) {
        result.lines.push_back(line);
        result.status = ExportFailed;
        return result;
    };
    if (!plan.refusal.empty()) return fail(plan.refusal);
    if (std::string why = wav_encoder_failure(); !why.empty())
        return fail("Cannot write WAV files: " + why + ".");
    if (std::string why = folder_problem(folder); !why.empty())
        return fail("Cannot make the folder " + folder + ": " + why + ".");
    SamplePool pool;
    if (source.content)
        pool.open_bytes(*source.content, plan.poolBlock, plan.announcedBlocks);
    else if (!pool.open(source.dumpPath, plan.poolBlock, plan.announcedBlocks))
        return fail("Cannot read " + source.dumpPath + ": " + strerror(errno) + ".");
    int incomplete = 0;
    for (const PlannedWav& wav : plan.wavs) {
        if (progress) progress(result.wavsWritten + 1, static_cast<int>(plan.wavs.size()));
        const std::string path = folder + "/" + wav.name;
        const std::string why = write_wav_file(path, wav.sound, pool, replace, watch);
        if (!why.empty()) return fail(failure(path, why));
        result.wavsWritten++;
        const int64_t missing = wav.sound.first + wav.sound.frames - pool.present();
        if (missing > 0) {
            incomplete++;
            result.lines.push_back(
                voice_title(voice_at(*source.image, layout_of(source.header), wav.voice),
                            wav.voice) +
                " is incomplete: the dump ends before " +
                std::to_string(std::min(missing, wav.sound.frames)) + " of its " +
                std::to_string(wav.sound.frames) + " samples, which are silent.");
        }
    }
    for (const PlannedInstrument& instrument : plan.instruments) {
        const std::string path = folder + "/" + instrument.name;
        if (!write_text_file(path, instrument.text, replace, watch))
            return fail(failure(path, strerror(errno)));
        result.instrumentsWritten++;
    }
    if (incomplete > 0 || plan.damaged > 0) result.status = ExportIncomplete;
    result.lines.push_back("Wrote " + counted(result.wavsWritten, "WAV file") + " and " +
                           counted(result.instrumentsWritten, "SFZ file") + " to " + folder + ".");
    return result;
}

} // namespace sonavel
