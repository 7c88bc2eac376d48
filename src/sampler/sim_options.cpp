#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/escaped_text.h"
#include "sampler/sim_setup.h"

namespace sonavel {

namespace {

struct Option {
    const char* name;
    long low, high;
    void (*apply)(MidiCable& cable, long value);
};

// Options without a value are given 1.
const Option Options[] = {
    {"fast", 1, 1, [](MidiCable& c, long) { c.byteMicroseconds = 0; }},
    {"channel", 1, 16, [](MidiCable& c, long v) { c.sampler.channel = uint8_t(v - 1); }},
    {"kind", 0, 255, [](MidiCable& c, long v) { c.sampler.kind = uint8_t(v); }},
    {"banks", 0, 255, [](MidiCable& c, long v) { c.sampler.bankCount = uint8_t(v); }},
    {"voices", 0, 255, [](MidiCable& c, long v) { c.sampler.voiceCount = uint8_t(v); }},
    {"badsum", 0, 1000000, [](MidiCable& c, long v) { c.sampler.faults.badChecksums = int(v); }},
    {"from", 0, 1000000, [](MidiCable& c, long v) { c.sampler.faults.faultFrom = v; }},
    {"random", 0, 100, [](MidiCable& c, long v) { c.sampler.faults.randomBadPercent = int(v); }},
    {"seed", 0, 0xFFFFFFFFL, [](MidiCable& c, long v) { c.sampler.faults.seed = uint32_t(v); }},
    {"erropen", 1, 1, [](MidiCable& c, long) { c.sampler.faults.errToOpen = true; }},
    {"errdata", 0, 1000000, [](MidiCable& c, long v) { c.sampler.faults.errToData = int(v); }},
    {"silent", 0, 100000000, [](MidiCable& c, long v) { c.sampler.faults.silentAfter = v; }},
    {"noise", 1, 1, [](MidiCable& c, long) { c.sampler.faults.channelNoise = true; }},
    {"foreign", 1, 1, [](MidiCable& c, long) { c.sampler.faults.foreignSysex = true; }},
    {"unplug", 0, 100000000, [](MidiCable& c, long v) { c.unplugAfter = v; }},
    {"vanish", 0, 100000000, [](MidiCable& c, long v) { c.vanishAfter = v; }},
    {"garble", 0, 10000, [](MidiCable& c, long v) { c.crampedGap = v * 1000; }},
    {"drop", 0, 10000,
     [](MidiCable& c, long v) {
         c.crampedGap = v * 1000;
         c.crampedDrops = true;
     }},
    {"loop", 1, 1, [](MidiCable& c, long) { c.loopBack = true; }},
};

bool apply_option(MidiCable& cable, const std::string& text, std::string* error) {
    const size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    for (const Option& option : Options) {
        if (name != option.name) continue;
        long value = 1;
        if (equals != std::string::npos) {
            const char* digits = text.c_str() + equals + 1;
            char* end = nullptr;
            value = std::strtol(digits, &end, 10);
            if (end == digits || *end) value = option.low - 1;
        }
        if (value < option.low || value > option.high) {
            *error = "bad value in simulator option " + text;
            return false;
        }
        option.apply(cable, value);
        return true;
    }
    *error = "unknown simulator option " + text;
    return false;
}

} // namespace

// "samples" says how much of the file the sampler takes, so it is read before the file; the other
// options then override what the file set.
bool fz_sim_configure(MidiCable& cable, const char* setup, std::string* error) {
    const std::string text = setup;
    const size_t comma = find_unescaped(text, ',');
    const std::string file = unescaped(std::string_view(text).substr(0, comma));
    std::vector<std::string> options;
    for (size_t start = comma; start != std::string::npos;) {
        const size_t next = text.find(',', start + 1);
        options.push_back(text.substr(start + 1, next - start - 1));
        start = next;
    }
    const bool allSamples = std::find(options.begin(), options.end(), "samples") != options.end();
    if (!file.empty() && !fz_sim_load_dump(cable.sampler, file.c_str(), allSamples, error))
        return false;
    if (file.empty()) fz_sim_set_data(cable.sampler, 0, 0, 0, nullptr, 0);
    for (const std::string& option : options)
        if (!option.empty() && option != "samples" && !apply_option(cable, option, error))
            return false;
    // The memory follows counts the options changed.
    const std::vector<uint8_t> memory = cable.sampler.memory;
    fz_sim_set_data(cable.sampler, cable.sampler.kind, cable.sampler.bankCount,
                    cable.sampler.voiceCount, memory.data(), memory.size(), cable.sampler.openWord);
    return true;
}

} // namespace sonavel
