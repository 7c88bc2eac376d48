#include "display/value_format.h"

#include <cstdio>
#include <cstring>

#include "data/parameter_image.h"
#include "shell/listing_stream.h"

std::string note_text(int note) {
    static const char sharpMarks[] = " # #  # # # ";
    static const char letters[] = "CCDDEFFGGAAB";
    int index = (note % 12 + 12) % 12;
    int octave = (note - index) / 12 - 1;
    char text[16];
    snprintf(text, sizeof text, "%c%c%02d", sharpMarks[index], letters[index], octave);
    return text;
}

void note_name(int key) {
    int k = static_cast<int8_t>(key);
    if (k < 0) {
        // The key byte read as signed: the sampler has no such note.
        listing_printf("?%03d", key & 0xFF);
        return;
    }
    listing_puts(note_text(k).c_str());
}

const char* fixed_name(const char* field) {
    static char name[NameLength + 1];
    memcpy(name, field, NameLength);
    name[NameLength] = '\0';
    return name;
}

long rate_divisor(int rateCode) {
    static const long divisors[] = {36, 18, 9};
    return rateCode >= 0 && rateCode < 3 ? divisors[rateCode] : 0;
}

RateText rate_text(int rateCode) {
    RateText rate;
    long divisor = rate_divisor(rateCode);
    if (divisor)
        snprintf(rate.text, sizeof rate.text, "%ld", divisor);
    else
        snprintf(rate.text, sizeof rate.text, "??");
    return rate;
}

MillisecondsText milliseconds_text(long samples, long divisor) {
    MillisecondsText ms;
    if (divisor)
        snprintf(ms.text, sizeof ms.text, "%ld", samples / divisor);
    else
        snprintf(ms.text, sizeof ms.text, "?");
    return ms;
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
    return static_cast<int>(level / 255.0 * 99 + 0.5);
}

int shift_bracket(int8_t value) {
    return value >> 3;
}

const char* sound_mode_text(uint16_t mode) {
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
    static char unnamed[16];
    snprintf(unnamed, sizeof unnamed, "Mode %-6u", unsigned{mode});
    return unnamed;
}

const char* lfo_wave_text(uint8_t waveByte) {
    static const char* const names[] = {
        "Sine Wave",     "Ascending Saw-tooth ", "Descending Saw-tooth",
        "Triangle Wave", "Rectangular Wave",     "Random Wave",
    };
    int wave = waveByte & 0x7F;
    if (wave < 6) return names[wave];
    static char unnamed[16];
    snprintf(unnamed, sizeof unnamed, "Waveform %d", wave);
    return unnamed;
}

void print_output_mask(uint8_t mask) {
    for (int output = 0; output < 8; output++)
        listing_printf("%c", mask & (1 << output) ? '*' : '_');
}
