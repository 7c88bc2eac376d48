/*
 * Turns the opcodes of each SFZ region into a RegionSound and collects notes on whatever could not
 * be taken. read_sfz_text supplies regions whose opcodes already include the inherited ones,
 * outermost first, and a table of small functions applies them in that order, so a later value
 * replaces an earlier one. Pairs of opcodes are settled once a region's list is done, then the
 * export's comments are read if the title bears its mark. Regions without a playable sample are
 * dropped with their opcode notes; the notes of the others are merged by wording and written at
 * the end.
 */
#include "sounds/sfz_instrument_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "sounds/note_names.h"
#include "sounds/sfz_text.h"

namespace sonavel {

namespace {

constexpr const char* WrittenBySonavel = ", written by Sonavel";
constexpr const char* NotHeld = "is not held by the sampler";
constexpr const char* Unreadable = "cannot be read";

// The number must reach to the end of the text, so "12x" gives none; infinities and NaN, which
// strtod accepts, are refused as well.
std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Goes through number, so "64.0" counts as 64 and "64.5" gives none. The range is checked before
// the cast, which keeps the conversion within int64_t.
std::optional<int64_t> whole(const std::string& text, int64_t low, int64_t high) {
    const std::optional<double> value = number(text);
    if (!value || *value != std::floor(*value) || *value < low || *value > high)
        return std::nullopt;
    return static_cast<int64_t>(*value);
}

std::string slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// An opcode's meaning for a region: empty when it was taken, else why not.
using Apply = std::string (*)(const std::string& value, RegionSound& region);

// On failure key keeps the value it had, a default or one set by an earlier opcode. The other
// functions of this kind leave their target alone in the same way.
std::string key_into(const std::string& value, int& key) {
    const std::optional<int> note = note_of_key(value);
    if (!note) return Unreadable;
    key = *note;
    return "";
}

std::string velocity_into(const std::string& value, int& velocity) {
    const std::optional<int64_t> v = whole(value, 0, 127);
    if (!v) return Unreadable;
    velocity = std::max<int>(int(*v), 1); // velocity 0 is no note
    return "";
}

// after turns an inclusive SFZ end into the exclusive one kept here: end=999 is stored as 1000.
// Starts pass 0.
std::string frames_into(const std::string& value, std::optional<int64_t>& frames, int after) {
    const std::optional<int64_t> v = whole(value, 0, INT32_MAX);
    if (!v) return Unreadable;
    frames = *v + after;
    return "";
}

// The first readable envelope opcode creates the envelope, the other parts taking their defaults;
// a region with none keeps it empty. The sustain, a percentage, passes through here too, with the
// same upper limit of 100.
std::string seconds_into(const std::string& value, RegionSound& region, double SfzEnvelope::*part,
                         double high) {
    const std::optional<double> v = number(value);
    if (!v || *v < 0 || *v > high) return Unreadable;
    if (!region.envelope) region.envelope = SfzEnvelope{};
    region.envelope.value().*part = *v;
    return "";
}

// A whole number from low to high, plus shift, into an int or an optional one.
template <typename Into>
std::string whole_into(const std::string& value, Into& into, int64_t low, int64_t high,
                       int shift = 0) {
    // The range applies to the number as written and the shift comes afterwards: lochan=16 passes
    // the check for 1 to 16 and is stored as 15.
    const std::optional<int64_t> v = whole(value, low, high);
    if (!v) return Unreadable;
    into = int(*v) + shift;
    return "";
}

// Looked up by exact name, so two spellings of an opcode need a row each. An opcode without a row
// is reported as not held, which is why the rows at the end accept a default value and store
// nothing.
const struct {
    const char* name;
    Apply apply;
} opcodeTable[] = {
    {"sample",
     [](const std::string& v, RegionSound& r) { return (r.sample = slashes(v), std::string()); }},
    {"lokey", [](const std::string& v, RegionSound& r) { return key_into(v, r.lowKey); }},
    {"hikey", [](const std::string& v, RegionSound& r) { return key_into(v, r.highKey); }},
    {"key",
     [](const std::string& v, RegionSound& r) {
         // Sets the range and the root together. As opcodes apply in order, a lokey, hikey or
         // pitch_keycenter that comes later replaces its part.
         std::string why = key_into(v, r.keyCenter);
         r.lowKey = r.highKey = r.keyCenter;
         return why;
     }},
    {"pitch_keycenter",
     [](const std::string& v, RegionSound& r) { return key_into(v, r.keyCenter); }},
    {"lovel", [](const std::string& v, RegionSound& r) { return velocity_into(v, r.lowVelocity); }},
    {"hivel",
     [](const std::string& v, RegionSound& r) { return velocity_into(v, r.highVelocity); }},
    {"tune",
     [](const std::string& v, RegionSound& r) { return whole_into(v, r.tune, -9600, 9600); }},
    {"transpose",
     [](const std::string& v, RegionSound& r) { return whole_into(v, r.transpose, -127, 127); }},
    {"volume",
     [](const std::string& v, RegionSound& r) {
         const std::optional<double> db = number(v);
         if (!db || *db < -144 || *db > 6) return std::string(Unreadable);
         // Decibels to a linear factor: -20 gives 0.1 and 0 gives 1. The lowest value accepted,
         // -144, counts as silence and gives exactly 0.
         r.gain = *db <= -144 ? 0 : std::pow(10, *db / 20);
         return std::string();
     }},
    {"offset", [](const std::string& v, RegionSound& r) { return frames_into(v, r.offset, 0); }},
    {"end", [](const std::string& v, RegionSound& r) { return frames_into(v, r.end, 1); }},
    {"loop_start",
     [](const std::string& v, RegionSound& r) { return frames_into(v, r.loopStart, 0); }},
    {"loopstart",
     [](const std::string& v, RegionSound& r) { return frames_into(v, r.loopStart, 0); }},
    {"loop_end", [](const std::string& v, RegionSound& r) { return frames_into(v, r.loopEnd, 1); }},
    {"loopend", [](const std::string& v, RegionSound& r) { return frames_into(v, r.loopEnd, 1); }},
    {"loop_mode",
     [](const std::string& v, RegionSound& r) {
         static const std::map<std::string, SfzLoopMode> modes = {
             {"no_loop", SfzLoopMode::NoLoop},
             {"loop_continuous", SfzLoopMode::Continuous},
             {"loop_sustain", SfzLoopMode::Sustain}};
         const auto mode = modes.find(v);
         // Modes outside the map, such as SFZ's one_shot, are noted and leave loopMode as it was.
         if (mode == modes.end()) return std::string(NotHeld);
         r.loopMode = mode->second;
         return std::string();
     }},
    {"direction",
     [](const std::string& v, RegionSound& r) {
         if (v != "forward" && v != "reverse") return std::string(Unreadable);
         // Written for both values, so direction=forward in a region undoes an inherited reverse.
         r.reverse = v == "reverse";
         return std::string();
     }},
    {"lochan",
     [](const std::string& v, RegionSound& r) { return whole_into(v, r.lowChannel, 1, 16, -1); }},
    {"hichan",
     [](const std::string& v, RegionSound& r) { return whole_into(v, r.highChannel, 1, 16, -1); }},
    {"ampeg_attack", [](const std::string& v,
                        RegionSound& r) { return seconds_into(v, r, &SfzEnvelope::attack, 100); }},
    {"ampeg_decay", [](const std::string& v,
                       RegionSound& r) { return seconds_into(v, r, &SfzEnvelope::decay, 100); }},
    {"ampeg_sustain",
     [](const std::string& v, RegionSound& r) {
         return seconds_into(v, r, &SfzEnvelope::sustain, 100);
     }},
    {"ampeg_release",
     [](const std::string& v, RegionSound& r) {
         return seconds_into(v, r, &SfzEnvelope::release, 100);
     }},
    {"bend_up",
     [](const std::string& v, RegionSound& r) { return whole_into(v, r.bendUp, -9600, 9600); }},
    {"bend_down",
     [](const std::string& v, RegionSound& r) { return whole_into(v, r.bendDown, -9600, 9600); }},
    // Their default values, which the sampler plays as well.
    {"trigger", [](const std::string& v,
                   RegionSound&) { return v == "attack" ? std::string() : std::string(NotHeld); }},
    {"pitch_keytrack",
     [](const std::string& v, RegionSound&) {
         return v == "100" ? std::string() : std::string(NotHeld);
     }},
};

// The numbers that follow word in text, up to the next ';' or the end.
std::string after(const std::string& text, const std::string& word) {
    const size_t at = text.find(word);
    if (at == std::string::npos) return "";
    const size_t from = at + word.size();
    // Without a ';' the length is a huge number, which substr cuts to the end of the text.
    return text.substr(from, text.find(';', from) - from);
}

// What the export's comment line of a region says: "Area 3: volume 119, outputs 1 2; loop start
// 64/256 sample later".
void read_export_comment(const std::string& comment, RegionSound& region) {
    // For the comment "Area 3: volume 119, outputs 1 2" this gives "119, outputs 1 2", and the
    // part before the comma is read. A missing or unreadable number leaves the field unset.
    const std::string volume = after(comment, ": volume ");
    if (const std::optional<int64_t> v = whole(volume.substr(0, volume.find(',')), 0, 255))
        region.areaVolume = int(*v);
    const std::string outputs = after(comment, ", outputs ");
    if (!outputs.empty()) {
        // Output 1 is bit 0, so "1 2" gives mask 3, and "none" gives 0. The steps of 2 pass over
        // the blank between digits. read turns true only when a digit is the last character, so a
        // list that breaks off midway sets no mask.
        uint8_t mask = 0;
        bool read = outputs == "none";
        for (size_t at = 0; !read && at < outputs.size(); at += 2) {
            const char c = outputs[at];
            if (c < '1' || c > '8') break;
            mask |= uint8_t(1 << (c - '1'));
            read = at + 1 == outputs.size();
        }
        if (read) region.outputMask = mask;
    }
    const std::string fine = after(comment, "loop start ");
    if (const std::optional<int64_t> v = whole(fine.substr(0, fine.find('/')), 0, 255))
        region.loopFine = uint8_t(*v);
}

// The regions an opcode that is not held affects, by what is listed ("ampeg_hold is not held by
// the sampler").
class OpcodeNotes {
  public:
    // Entries keep the order in which they were first noted. Comparing with the last region is
    // enough to avoid repeats, because regions are noted in rising order.
    void add(const std::string& what, int region) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return entry.first == what; });
        if (found == entries.end()) {
            entries.push_back({what, {}});
            found = entries.end() - 1;
        }
        if (found->second.empty() || found->second.back() != region)
            found->second.push_back(region);
    }
    // Adds what other noted.
    void take(const OpcodeNotes& other) {
        for (const auto& [what, regions] : other.entries)
            for (int region : regions) add(what, region);
    }
    // Region 0 stands for what concerns the whole file.
    void write(std::vector<std::string>* notes) const {
        // Regions 1, 3, 4 and 5 end the note with "; regions 1, 3-5.", while an entry that begins
        // with region 0 gets no list. regions is never empty, as add puts a number into each entry
        // it makes.
        for (const auto& [what, regions] : entries)
            notes->push_back(what +
                             (regions[0] == 0       ? ""
                              : regions.size() == 1 ? "; region "
                                                    : "; regions ") +
                             (regions[0] == 0 ? "" : number_ranges(regions)) + ".");
    }

  private:
    std::vector<std::pair<std::string, std::vector<int>>> entries;
};

// What two opcodes say together: lochan and hichan one channel, bend_down the bend_up downwards.
void settle_pairs(RegionSound& region, OpcodeNotes& opcodes) {
    // One opcode alone stands for both: lochan=3 without hichan gives channel 2, counted from 0.
    // With neither, channel stays -1.
    const std::optional<int> low = region.lowChannel ? region.lowChannel : region.highChannel;
    const std::optional<int> high = region.highChannel ? region.highChannel : region.lowChannel;
    if (low && *low == *high)
        region.channel = *low;
    else if (low)
        opcodes.add("lochan and hichan name several channels, which an area does not play",
                    region.number);
    // A missing bend_up counts as 200 cents, so bend_down=-200 alone passes, while bend_up=300
    // needs bend_down=-300. A missing bend_down is not noted.
    if (region.bendDown && *region.bendDown != -region.bendUp.value_or(200))
        opcodes.add("bend_down other than bend_up downwards " + std::string(NotHeld),
                    region.number);
}

} // namespace

// Each pass takes the run from i to j of numbers that rise by 1. Three or more are joined by '-',
// two by a comma: 1, 2, 5, 6, 7 gives "1, 2, 5-7". The numbers must be sorted and free of
// duplicates for runs to be found.
std::string number_ranges(const std::vector<int>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) j++;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[i]);
        if (j > i) text += (j == i + 1 ? ", " : "-") + std::to_string(numbers[j]);
        i = j + 1;
    }
    return text;
}

SfzInstrument read_sfz_instrument(const std::string& text) {
    const SfzText sfz = read_sfz_text(text);
    SfzInstrument instrument;
    instrument.title = sfz.title;
    instrument.bySonavel = sfz.title.ends_with(WrittenBySonavel);
    OpcodeNotes opcodes;
    for (const SfzOpcode& op : sfz.control) {
        if (op.name == "default_path")
            instrument.defaultPath = slashes(op.value);
        else
            opcodes.add("<control> opcode " + op.name + " " + NotHeld, 0);
    }
    for (size_t i = 0; i < sfz.regions.size(); i++) {
        RegionSound region;
        // Counts every region of the file, including those left out below, so the numbers in the
        // notes match their places in the file.
        region.number = int(i + 1);
        OpcodeNotes regionOpcodes; // noted once the region is kept
        for (const SfzOpcode& op : sfz.regions[i].opcodes) {
            const auto row = std::find_if(std::begin(opcodeTable), std::end(opcodeTable),
                                          [&](const auto& r) { return op.name == r.name; });
            if (row == std::end(opcodeTable)) {
                regionOpcodes.add(op.name + " " + NotHeld, region.number);
            } else if (const std::string why = row->apply(op.value, region); !why.empty()) {
                // The value is part of the note, so regions are listed together only when they
                // share both the opcode and its value.
                regionOpcodes.add(op.name + "=" + op.value + " " + why, region.number);
            }
        }
        // Has to wait for the region's last opcode, as the two of a pair may come in either order.
        settle_pairs(region, regionOpcodes);
        // Only for files with the export's mark; in others a comment that happens to read alike
        // changes nothing.
        if (instrument.bySonavel) read_export_comment(sfz.regions[i].comment, region);
        if (region.sample.empty()) {
            instrument.notes.push_back("Region " + std::to_string(region.number) +
                                       " has no sample; it is left out.");
            continue;
        }
        if (region.sample.starts_with("*")) {
            instrument.notes.push_back("Region " + std::to_string(region.number) + " plays " +
                                       region.sample + ", a generated sound; it is left out.");
            continue;
        }
        opcodes.take(regionOpcodes);
        instrument.regions.push_back(std::move(region));
    }
    for (const std::string& what : sfz.notRead) opcodes.add(what + " is not read", 0);
    // Written after the loop, once each entry knows all its regions; the notes on regions left out
    // therefore come first.
    opcodes.write(&instrument.notes);
    return instrument;
}

// An empty name means a bank without one, and no value means a title that is not the export's.
// With "Bank 2 Best of Two of DEMO.FZF", the stem "Bank 2 Best of Two" gives "Best of Two"; a
// renamed file falls back to the first " of " and gives "Best".
std::optional<std::string> exported_bank_name(const std::string& title, const std::string& stem) {
    if (!title.ends_with(WrittenBySonavel) || !title.starts_with("Bank ")) return std::nullopt;
    // The length of "Bank "; at then moves past the number, and if it has not moved there was
    // none.
    size_t at = 5;
    while (at < title.size() && isdigit(static_cast<unsigned char>(title[at]))) at++;
    if (at == 5) return std::nullopt;
    const std::string rest = title.substr(at);
    // The stem, when it is the title's beginning, shows where the name ends; else the first
    // " of " does.
    if (title.starts_with(stem + " of ") && stem.size() >= at)
        return stem.size() == at ? "" : stem.substr(at + 1);
    if (rest.starts_with(" of ")) return "";
    const size_t of = rest.find(" of ");
    if (!rest.starts_with(" ") || of == std::string::npos) return std::nullopt;
    return rest.substr(1, of - 1);
}

} // namespace sonavel
