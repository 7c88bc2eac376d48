#include "core/value_format.h"

#include <cmath>

#include "core/parameter_image.h"
#include "core/text_sink.h"

namespace sonavel {

std::string note_text(int note) {
    static const char sharpMarks[] = " # #  # # # ";
    static const char letters[] = "CCDDEFFGGAAB";
    int index = (note % 12 + 12) % 12;
    int octave = (note - index) / 12 - 1;
    return format_text("%c%c%02d", sharpMarks[index], letters[index], octave);
}

std::string key_text(int key) {
    int k = static_cast<int8_t>(key);
    // The key byte read as signed: the sampler has no such note.
    if (k < 0) return format_text("?%03d", key & 0xFF);
    return note_text(k);
}

std::string fixed_name(const char* field) {
    size_t length = 0;
    while (length < NameLength && field[length]) length++;
    return std::string(field, length);
}

long rate_divisor(int rateCode) {
    static const long divisors[] = {36, 18, 9};
    return rateCode >= 0 && rateCode < 3 ? divisors[rateCode] : 0;
}

std::string rate_text(int rateCode) {
    long divisor = rate_divisor(rateCode);
    return divisor ? format_text("%ld", divisor) : "??";
}

std::string milliseconds_text(long samples, long divisor) {
    return divisor ? format_text("%ld", samples / divisor) : "?";
}

int32_t sample_span(int32_t from, int32_t to) {
    return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

int pitch_bracket(int16_t pitch) {
    double scaled = pitch / 255.0 * 100 + (pitch < 0 ? -0.5 : 0.5);
    return static_cast<int8_t>(static_cast<int>(scaled));
}

int rate_bracket(int8_t rate) {
    return static_cast<int>((rate & 0x7F) / 126.0 * 99);
}

int level_bracket(uint8_t level) {
    return static_cast<int>(std::lround(level / 255.0 * 99));
}

int shift_bracket(int8_t value) {
    return value >> 3;
}

std::string sound_mode_text(uint16_t mode) {
    static const struct {
        uint16_t mode;
        const char* text;
    } modes[] = {
        {SoundNone, "No sound   "},    {SoundSynthesized, "Synthesized"},
        {SoundForward, "Forward    "}, {SoundReversed, "Reversed   "},
        {SoundCue, "Cue (Mod)  "},
    };
    for (const auto& entry : modes)
        if (entry.mode == mode) return entry.text;
    return format_text("Mode %-6u", unsigned{mode});
}

std::string lfo_wave_text(uint8_t waveByte) {
    static const char* const names[] = {
        "Sine Wave",     "Ascending Saw-tooth ", "Descending Saw-tooth",
        "Triangle Wave", "Rectangular Wave",     "Random Wave",
    };
    int wave = waveByte & 0x7F;
    if (wave < 6) return names[wave];
    return format_text("Waveform %d", wave);
}

std::string output_mask_text(uint8_t mask) {
    std::string text;
    for (int output = 0; output < 8; output++) text += mask & (1 << output) ? '*' : '_';
    return text;
}

} // namespace sonavel
