/*
 * Turns the named sources into a BuildPlan by probing files through the codec, before any sound is
 * decoded. Planner walks the sources in order and opens a bank for a folder or an instrument,
 * while files named directly share one. Each file or region then goes through sample_of and
 * voice_of before its area is stored. Areas name voices, and voices name samples, by index,
 * because the vectors grow while the plan is made. Trouble with a source becomes a line in notes
 * or skipped and planning goes on. A finished plan can be thinned by drop_samples, which renumbers
 * those indices.
 */
#include "sounds/build_plan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/parameter_image.h"
#include "sounds/fresh_voice.h"
#include "sounds/note_names.h"
#include "sounds/rate_change.h"
#include "sounds/sampler_name.h"

namespace sonavel {

namespace fs = std::filesystem;

namespace {

// The first entry is also the fallback in sample_of for a file whose own rate is not listed here,
// so the order matters.
constexpr int SamplerRates[] = {36000, 18000, 9000};

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives the extension without its dot and in lower case, so "Kit.SFZ" yields "sfz"; a name without
// an extension yields an empty string.
std::string extension_of(const std::string& path) {
    const std::string extension = fs::path(path).extension().string();
    return extension.empty() ? "" : lower(extension.substr(1));
}

std::string stem_of(const std::string& path) {
    return fs::path(path).stem().string();
}

std::string rate_name(int rate) {
    return rate % 1000 == 0 ? std::to_string(rate / 1000) + " kHz" : std::to_string(rate) + " Hz";
}

// The export names its WAV files "NN NAME.wav": the voice's name is what follows the number.
std::string exported_voice_name(const std::string& stem) {
    // Both digits are required: "07 KICK" gives "KICK" and "07" alone gives an empty name, but "7
    // KICK" and "07KICK" are kept whole.
    const bool numbered = stem.size() >= 2 && isdigit(static_cast<unsigned char>(stem[0])) &&
                          isdigit(static_cast<unsigned char>(stem[1]));
    if (numbered && stem.size() == 2) return "";
    if (numbered && stem[2] == ' ') return stem.substr(3);
    return stem;
}

// The key a file's own marks or name give: its unity note to the nearest key, else a note in its
// name.
std::optional<int> own_key(const SampleFile& sample) {
    // Unity is in 1/256 semitone, so adding 128 before the division rounds to the nearest key:
    // 15400 (60.16) gives 60 and 15500 (60.55) gives 61. The clamp keeps the result a valid key.
    if (sample.marks.unity) return std::clamp((*sample.marks.unity + 128) / 256, 0, 127);
    return note_in_name(stem_of(sample.path));
}

// Builds one plan and is then spent, since plan() moves the result out. It keeps references to the
// settings and the codec, so both must outlive it.
class Planner {
  public:
    Planner(const BuildSettings& settings, const SoundCodec& codec)
        : settings(settings), codec(codec), extensions(std::string(" ") + codec.extensions) {}

    BuildPlan plan(const std::vector<std::string>& sources, const std::string& looseName) {
        std::vector<std::string> loose;
        // An index rather than a reference, because later folders and instruments append to
        // result.banks and may move its elements.
        int looseBank = -1;
        for (const std::string& source : sources) {
            std::error_code error;
            if (fs::is_directory(source, error)) {
                add_folder(source);
            } else if (extension_of(source) == "sfz") {
                add_instrument(source);
            } else {
                // The bank is opened at the first loose file, which fixes its place among the
                // banks, but it is filled only after the loop, when the number of loose files is
                // known.
                if (looseBank < 0) {
                    looseBank = int(result.banks.size());
                    new_bank(looseName, source);
                }
                loose.push_back(source);
            }
        }
        if (looseBank >= 0) {
            add_files(loose, looseBank);
            // Counts the files named, not those that could be read: two named files of which one
            // is left out do not make a lone file.
            result.banks[looseBank].loneFile = loose.size() == 1;
        }
        // Banks whose files or regions were all left out are still here without areas. They are
        // removed last, because looseBank is an index that an earlier removal would shift.
        std::erase_if(result.banks, [](const BankPlan& bank) { return bank.areas.empty(); });
        return std::move(result);
    }

  private:
    const BuildSettings& settings;
    const SoundCodec& codec;
    const std::string extensions; // each with a blank before and after
    BuildPlan result;
    // Keyed by the text of the path, so two spellings of one file, such as "a.wav" and "./a.wav",
    // count as two samples.
    std::map<std::string, int> sampleIndex; // by path; -1 for a file left out
    std::vector<bool> named;                // per sample: its name's changes noted

    void skip(const std::string& source, const std::string& why) {
        result.skipped.push_back(source + ": " + why + "; left out.");
    }

    // The sample file at path, probed once; -1 when it is left out.
    int sample_of(const std::string& path) {
        const auto known = sampleIndex.find(path);
        if (known != sampleIndex.end()) return known->second;
        // The entry is set to -1 before any check, so each early return leaves the file remembered
        // as left out and a later request neither probes nor reports it again. The reference stays
        // valid because nothing else is inserted into the map meanwhile.
        int& index = sampleIndex[path];
        index = -1;
        SampleFile sample;
        sample.path = path;
        if (const char* failure = codec.probe(path.c_str(), &sample.probe)) {
            skip(path, std::string("unreadable (") + failure + ")");
            return -1;
        }
        const SoundProbe& probe = sample.probe;
        if (probe.frames <= 0 || probe.rate <= 0 || probe.channels <= 0) {
            skip(path, "silent (it holds no samples)");
            return -1;
        }
        const bool samplerRate = std::find(std::begin(SamplerRates), std::end(SamplerRates),
                                           probe.rate) != std::end(SamplerRates);
        // A requested rate wins, then the file's own when it is in SamplerRates, then 36000.
        // Without a request, an 18000 Hz file stays as it is and a 44100 Hz file is built at 36000
        // Hz.
        sample.rate = settings.rate ? *settings.rate : samplerRate ? probe.rate : SamplerRates[0];
        sample.frames = moved_position(probe.frames, probe.rate, sample.rate);
        // Measured at the built rate and for this file alone; the sum over the files is left to
        // planned_samples.
        if (sample.frames > settings.memorySamples) {
            skip(path, "too long (" + std::to_string(sample.frames) + " samples at " +
                           rate_name(sample.rate) + ", more than the wave memory's " +
                           std::to_string(settings.memorySamples) + ")");
            return -1;
        }
        sample.marks = sound_marks(probe);
        if (probe.channels > 1)
            result.notes.push_back(path + ": its " + std::to_string(probe.channels) +
                                   " channels are mixed to mono.");
        if (sample.rate != probe.rate)
            result.notes.push_back(path + ": resampled from " + rate_name(probe.rate) + " to " +
                                   rate_name(sample.rate) + ".");
        // Taken only now that every check has passed. The named flag is appended together with the
        // sample so that both vectors share one index.
        index = int(result.samples.size());
        result.samples.push_back(std::move(sample));
        named.push_back(false);
        return index;
    }

    // The loop that the file's own marks give, at its built rate; noted when it cannot be played.
    void add_marked_loop(const SampleFile& sample, VoiceSound& sound) {
        if (!sample.marks.loop) return;
        const MarkedLoop& loop = *sample.marks.loop;
        if (loop.kind != MarkedLoopKind::Forward) {
            result.notes.push_back(
                sample.path + ": its loop runs " +
                (loop.kind == MarkedLoopKind::Backward ? "backwards" : "back and forth") +
                ", which the sampler does not play; it is left out.");
            return;
        }
        // The file's marks say nothing of releasing a key, so their loop is of kind End; the
        // Sustain kind comes only from an SFZ region's loop mode.
        set_loop(sample, BuiltLoop::End, loop.start, loop.end, loop.fine, sound);
    }

    // A loop of the source's frames moved to the built rate, when it lies inside the sound.
    void set_loop(const SampleFile& sample, BuiltLoop kind, int64_t start, int64_t end,
                  uint8_t fine, VoiceSound& sound) {
        // All positions here are source frames, and end is exclusive: it may equal the frame
        // count, and the note prints end - 1 as the last frame. An empty loop, with start equal to
        // end, is refused too, and the sound then keeps its default of no loop.
        if (start < 0 || start >= end || end > sample.probe.frames) {
            result.notes.push_back(sample.path + ": its loop " + std::to_string(start) + "-" +
                                   std::to_string(end - 1) +
                                   " does not lie inside the sound; it is left out.");
            return;
        }
        // Only the start carries a fraction of a frame through the rate change; the end is moved
        // as a whole frame.
        const FinePosition first =
            moved_fine_position({start, fine}, sample.probe.rate, sample.rate);
        sound.loop = kind;
        sound.loopStart = first.frame;
        sound.loopFine = first.fine;
        sound.loopEnd = moved_position(end, sample.probe.rate, sample.rate);
    }

    // The voice that plays sound, shared with an earlier one that plays the same.
    int voice_of(const VoiceSound& sound, const std::string& name, const AreaPlan& area) {
        // Compares every field of VoiceSound, so the caller must have finished the sound, peak and
        // pitch included, before calling. A match keeps the name and keys of the area that first
        // made the voice.
        for (size_t v = 0; v < result.voices.size(); v++)
            if (result.voices[v].sound == sound) return int(v);
        const SamplerName sampler = sampler_name(name);
        // One sample can give several voices, for instance with different envelopes; the flag
        // keeps the change of name from being noted for each of them.
        if ((sampler.shortened || sampler.changed) && !named[sound.sample]) {
            named[sound.sample] = true;
            result.notes.push_back(
                result.samples[sound.sample].path + ": the voice is named \"" + sampler.name +
                "\" (" +
                (sampler.shortened ? "cut to 12 characters" : "characters the sampler lacks as _") +
                ").");
        }
        result.voices.push_back({sound, sampler.name, area.lowKey, area.highKey, area.originalKey});
        return int(result.voices.size() - 1);
    }

    // Appends the bank without areas; add_folder and add_instrument rely on it being the last one
    // right afterwards.
    void new_bank(const std::string& name, const std::string& source) {
        const SamplerName sampler = sampler_name(name);
        if (sampler.shortened || sampler.changed)
            result.notes.push_back(source + ": the bank is named \"" + sampler.name + "\".");
        result.banks.push_back({sampler.name, source, {}});
    }

    // Takes velocities, channel, outputs and volume from the sampler's fresh area instead of
    // AreaPlan's own defaults. The keys keep those defaults, 0 to 127 with 60 as the original.
    AreaPlan fresh_area_plan() const {
        const FreshArea& fresh = fresh_area();
        AreaPlan area;
        area.lowVelocity = fresh.minT;
        area.highVelocity = fresh.maxT;
        area.channel = fresh.midiChannel;
        area.outputMask = fresh.outputMask;
        area.volume = fresh.volume;
        return area;
    }

    void add_files(const std::vector<std::string>& paths, int bank) {
        // All files are probed before any key is given out. The number of usable files decides
        // between the whole keyboard and one key each, and result.samples must not grow while the
        // second loop holds a reference into it.
        std::vector<int> samples;
        for (const std::string& path : paths)
            if (const int sample = sample_of(path); sample >= 0) samples.push_back(sample);
        int next = settings.key;
        for (int index : samples) {
            const SampleFile& sample = result.samples[index];
            VoiceSound sound;
            sound.sample = index;
            sound.generatorEnd = sample.frames;
            add_marked_loop(sample, sound);
            AreaPlan area = fresh_area_plan();
            const std::optional<int> own = own_key(sample);
            // Only files without a key of their own advance next. With settings.key at 60, a plain
            // file, one with its own key 72 and another plain one get 60, 72 and 61.
            area.originalKey = own ? *own : samples.size() == 1 ? settings.key : next++;
            if (area.originalKey > 127) {
                result.notes.push_back(sample.path + ": no key is left above G9; it plays G9.");
                area.originalKey = 127;
            }
            // The difference between the key and the true unity note: unity 15400 on key 60 gives
            // 15360 - 15400 = -40, so the voice is lowered by 40/256 semitone.
            if (sample.marks.unity) sound.pitch = area.originalKey * 256 - *sample.marks.unity;
            // A single usable file skips this and keeps keys 0 to 127, even when other files of
            // its bank were left out.
            if (samples.size() > 1) area.lowKey = area.highKey = area.originalKey;
            area.voice = voice_of(sound, stem_of(sample.path), area);
            result.banks[bank].areas.push_back(area);
        }
    }

    void add_folder(const std::string& folder) {
        std::vector<std::string> files;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".") || !entry.is_regular_file(error)) continue;
            if (extensions.find(" " + extension_of(name) + " ") != std::string::npos)
                files.push_back(entry.path().string());
        }
        if (error) return skip(folder, "unreadable (" + error.message() + ")");
        if (files.empty()) return skip(folder, "it holds no audio files");
        // Directory order is unspecified, and keys are handed out in list order, so sorting makes
        // the result repeatable. The comparison is by character: "10.wav" comes before "2.wav".
        std::sort(files.begin(), files.end());
        // Made absolute so that a folder given as "." still has a name to lend the bank. This
        // local path hides the member of the same name.
        fs::path named = fs::absolute(folder, error).lexically_normal();
        if (named.filename().empty()) named = named.parent_path(); // "drums/"
        new_bank(named.filename().string(), folder);
        add_files(files, int(result.banks.size() - 1));
    }

    void add_instrument(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        if (!file) return skip(path, "unreadable");
        const SfzInstrument instrument = read_sfz_instrument(text.str());
        // Passed on before the test for regions, so the reader's remarks are kept even when the
        // instrument is then left out.
        for (const std::string& note : instrument.notes) result.notes.push_back(path + ": " + note);
        if (instrument.regions.empty()) return skip(path, "no region of it plays a sample");
        const std::string stem = stem_of(path);
        const std::optional<std::string> exported =
            instrument.bySonavel ? exported_bank_name(instrument.title, stem) : std::nullopt;
        new_bank(exported ? *exported : stem, path);
        const size_t bankIndex = result.banks.size() - 1;
        const fs::path folder = fs::path(path).parent_path();
        for (const RegionSound& region : instrument.regions) {
            // defaultPath is joined to the sample as plain text, so it may end in part of a file
            // name. Normalising lets regions that spell one file as "x/../a.wav" and "a.wav" share
            // a single entry in sampleIndex.
            const std::string sample =
                (folder / (instrument.defaultPath + region.sample)).lexically_normal().string();
            add_region(path, region, sample, instrument.bySonavel, bankIndex);
        }
    }

    // The pitch correction of an SFZ region's transpose and tune; when the sample's own unity
    // note has a fraction that agrees with them, exactly that (the export's cents are rounded).
    static int region_pitch(const RegionSound& region, const SampleFile& sample) {
        // With unity 15400 and a tune of -16 cents, pitch is -40.96 and residue 216. The nearest
        // value with that residue is 216 - 256 = -40, which is -15.6 cents and rounds back to -16,
        // so -40 is returned instead of -41. With a tune of 0 the check fails and the region's own
        // value stands.
        const int cents = region.transpose * 100 + region.tune;
        const double pitch = cents * 256 / 100.0;
        if (sample.marks.unity) {
            const int residue = ((-*sample.marks.unity) % 256 + 256) % 256;
            const int exact = residue + 256 * int(std::lround((pitch - residue) / 256));
            if (std::lround(exact * 100 / 256.0) == cents) return exact;
        }
        return int(std::lround(pitch));
    }

    void add_region(const std::string& sfz, const RegionSound& region, const std::string& path,
                    bool bySonavel, size_t bank) {
        const std::string where = sfz + ": region " + std::to_string(region.number);
        // Tested before sample_of, so a region that can never sound does not bring its file into
        // the plan.
        if (region.lowKey > region.highKey || region.lowVelocity > region.highVelocity) {
            result.notes.push_back(where + " plays no key or velocity; it is left out.");
            return;
        }
        const int index = sample_of(path);
        if (index < 0) {
            result.notes.push_back(where + " plays " + path + ", which is left out.");
            return;
        }
        // This reference into result.samples holds to the end of the method only because sample_of
        // is not called again.
        const SampleFile& sample = result.samples[index];
        const int64_t frames = sample.probe.frames;
        VoiceSound sound;
        sound.sample = index;
        sound.generatorEnd = sample.frames;
        const int64_t offset = region.offset.value_or(0), end = region.end.value_or(frames);
        if (offset < end && end <= frames) {
            sound.generatorStart = moved_position(offset, sample.probe.rate, sample.rate);
            sound.generatorEnd = moved_position(end, sample.probe.rate, sample.rate);
        } else {
            result.notes.push_back(where + ": offset and end do not lie inside the sample; it "
                                           "plays whole.");
        }
        const std::optional<MarkedLoop>& marked = sample.marks.loop;
        const bool hasLoop = marked || region.loopStart || region.loopEnd;
        const SfzLoopMode mode =
            region.loopMode.value_or(hasLoop ? SfzLoopMode::Continuous : SfzLoopMode::NoLoop);
        // Points missing from the region come from the file's marks, and failing those from the
        // whole sample. The marked fraction belongs to the marked start frame, so it is used only
        // when the loop starts there.
        if (mode != SfzLoopMode::NoLoop) {
            const int64_t start = region.loopStart.value_or(marked ? marked->start : 0);
            const uint8_t fine = region.loopFine                    ? region.loopFine
                                 : marked && marked->start == start ? marked->fine
                                                                    : 0;
            set_loop(sample, mode == SfzLoopMode::Sustain ? BuiltLoop::Sustain : BuiltLoop::End,
                     start, region.loopEnd.value_or(marked ? marked->end : frames), fine, sound);
        }
        sound.pitch = region_pitch(region, sample);
        sound.reverse = region.reverse;
        sound.envelope = region.envelope;
        AreaPlan area = fresh_area_plan();
        area.lowKey = region.lowKey;
        area.highKey = region.highKey;
        area.originalKey = region.keyCenter;
        area.lowVelocity = region.lowVelocity;
        area.highVelocity = region.highVelocity;
        if (region.channel >= 0) area.channel = region.channel;
        if (region.outputMask) area.outputMask = *region.outputMask;
        // Must come before voice_of, since it may set sound.peak, which takes part in the
        // comparison of voices.
        set_level(region, where, area, sound);
        add_bend(region, where);
        const std::string stem = stem_of(path);
        area.voice = voice_of(sound, bySonavel ? exported_voice_name(stem) : stem, area);
        result.banks[bank].areas.push_back(area);
    }

    // The area's volume and the envelope's peak from the region's volume: the export moves an
    // envelope's peak below full level into volume, and names the area's own volume in its
    // comment line.
    void set_level(const RegionSound& region, const std::string& where, AreaPlan& area,
                   VoiceSound& sound) {
        // With an area volume of 100 and a gain of 0.5, the peak is 255 * 0.5 * 127 / 100, rounded
        // to 162. A volume of 0 would divide by zero, so the peak then stays at 255, as it does
        // without an envelope.
        if (region.areaVolume) {
            area.volume = std::min(*region.areaVolume, 127);
            if (region.envelope && area.volume > 0)
                sound.peak =
                    std::clamp(int(std::lround(255 * region.gain * 127 / area.volume)), 1, 255);
            return;
        }
        // The small margin lets a gain that is a hair above 1 through rounding pass without a
        // note; the clamp below holds it at 127 either way.
        if (region.gain > 1.0001)
            result.notes.push_back(where + ": a volume above 0 dB is held at 0 dB.");
        area.volume = std::clamp(int(std::lround(127 * region.gain)), 0, 127);
    }

    void add_bend(const RegionSound& region, const std::string& where) {
        if (!region.bendUp) return;
        // Converts cents to eighths of a semitone: 200 cents give 16. The plan has one range for
        // all instruments, and values are compared after rounding, so 201 cents raises no note
        // beside 200.
        const int range = std::clamp(int(std::lround(*region.bendUp * 8 / 100.0)), 0, 127);
        if (!result.bendRange) {
            result.bendRange = range;
        } else if (*result.bendRange != range) {
            result.notes.push_back(where + ": its bend_up differs from the first one's, which is "
                                           "kept.");
        }
    }
};

} // namespace

BuildPlan plan_build(const std::vector<std::string>& sources, const BuildSettings& settings,
                     const SoundCodec& codec, const std::string& looseName) {
    return Planner(settings, codec).plan(sources, looseName);
}

// A sample counts once, at its full built length, however many voices play it or how short their
// stretches are.
int64_t planned_samples(const BuildPlan& plan) {
    int64_t total = 0;
    for (const SampleFile& sample : plan.samples) total += sample.frames;
    return total;
}

// Needs one entry in gone for each sample. The tables map old indices to new ones, with -1 for
// what is removed: dropping the second of three samples gives 0, -1, 1. Samples, voices and areas
// must be handled in that order, as each step reads the table of the one before.
void drop_samples(BuildPlan& plan, const std::vector<bool>& gone) {
    std::vector<int> sampleAt(plan.samples.size(), -1), voiceAt(plan.voices.size(), -1);
    std::vector<SampleFile> samples;
    for (size_t s = 0; s < plan.samples.size(); s++) {
        if (gone[s]) continue;
        sampleAt[s] = int(samples.size());
        samples.push_back(std::move(plan.samples[s]));
    }
    std::vector<VoicePlan> voices;
    for (size_t v = 0; v < plan.voices.size(); v++) {
        VoicePlan& voice = plan.voices[v];
        // Tested while the voice still holds its old index; the next line overwrites it with the
        // new one.
        if (sampleAt[voice.sound.sample] < 0) continue;
        voice.sound.sample = sampleAt[voice.sound.sample];
        voiceAt[v] = int(voices.size());
        voices.push_back(std::move(voice));
    }
    for (BankPlan& bank : plan.banks) {
        std::vector<AreaPlan> areas;
        for (AreaPlan area : bank.areas) {
            if (voiceAt[area.voice] < 0) continue;
            area.voice = voiceAt[area.voice];
            areas.push_back(area);
        }
        bank.areas = std::move(areas);
    }
    std::erase_if(plan.banks, [](const BankPlan& bank) { return bank.areas.empty(); });
    plan.samples = std::move(samples);
    plan.voices = std::move(voices);
}

} // namespace sonavel
