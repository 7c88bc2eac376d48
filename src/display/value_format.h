// The conversions the pages share: note names, fixed-length names, sampling rates, times and the
// scalings shown in square brackets. Values the sampler never produces still print, in a
// recognisable form that keeps the column widths.
#pragma once

#include <cstdint>
#include <string>

// A note as sharp mark, letter and octave ("#C04" for 61, " C-1" for 0); notes outside 0-127 go on
// counting octaves.
std::string note_text(int note);

// Prints a key into the listing stream as sharp mark, letter and octave ("#C04" for key 61). A key
// of 128 or more prints as "?" and its number in three digits.
void note_name(int key);

// A 12-byte name field as a terminated string, cut at the first zero byte. The buffer is shared by
// all calls.
const char* fixed_name(const char* field);

// Samples per millisecond for a sampling rate code: 36, 18 or 9; 0 for a code that has no rate.
long rate_divisor(int rateCode);

// The rate as the pages show it inside "(...kH)": the divisor, or "??" for a code that has no rate.
struct RateText {
    char text[8];
};
RateText rate_text(int rateCode);

// A stretch of samples in milliseconds (truncating), or "?" when the divisor is 0.
struct MillisecondsText {
    char text[16];
};
MillisecondsText milliseconds_text(long samples, long divisor);

// The samples from one address to another, in 32-bit arithmetic that wraps as on the sampler.
int32_t sample_span(int32_t from, int32_t to);

// Bracketed scalings.
int pitch_bracket(int16_t pitch); // to +-100, rounded half away from zero, kept as a signed byte
int rate_bracket(int8_t rate);    // bits 0-6 to 0-99, truncated
int level_bracket(uint8_t level); // 0-255 to 0-99, rounded
int shift_bracket(int8_t value);  // key follows and the bend range: arithmetic shift right by 3

// The text of a sound mode, 11 columns wide; "Mode " and the number for a mode without a name.
const char* sound_mode_text(uint16_t mode);

// The name of an LFO waveform (bits 0-6 of the waveform byte); "Waveform " and the number for one
// without a name.
const char* lfo_wave_text(uint8_t waveByte);

// Prints an area's output mask: eight characters, output 1 first, "*" for set and "_" for clear.
void print_output_mask(uint8_t mask);
