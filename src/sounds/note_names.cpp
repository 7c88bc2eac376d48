/*
 * Reads MIDI notes from text, either as a bare number or as a letter, an optional accidental and
 * an octave. The parsers take the whole text or nothing, which lets note_in_name try each word of
 * a file name in turn and keep the last that fits.
 */
#include "sounds/note_names.h"

#include <cctype>

namespace sonavel {

namespace {

// Semitones of the letters A to G above C.
constexpr int LetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};

std::optional<int> number_of(std::string_view text, int low, int high) {
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    // Three digits at most keep value under 1000, so it cannot overflow; a lone '-' ends here too.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

} // namespace

std::optional<int> note_of_name(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const int letter = toupper(static_cast<unsigned char>(text[0]));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int note = LetterSemitones[letter - 'A'];
    text.remove_prefix(1);
    if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        note += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    const std::optional<int> octave = number_of(text, -1, 9);
    if (!octave) return std::nullopt;
    // C4 gives 0 + 5 * 12 = 60. Cb-1 gives -1 and G#9 gives 128, which the range check below
    // refuses.
    note += (*octave + 1) * 12;
    if (note < 0 || note > 127) return std::nullopt;
    return note;
}

std::optional<int> note_of_key(std::string_view text) {
    if (const std::optional<int> number = number_of(text, 0, 127)) return number;
    return note_of_name(text);
}

std::optional<int> note_in_name(const std::string& stem) {
    std::optional<int> found;
    size_t start = 0;
    // Runs one step past the end, so that the last word is closed like the others.
    for (size_t i = 0; i <= stem.size(); i++) {
        if (i < stem.size() && stem[i] != ' ' && stem[i] != '_' && stem[i] != '.') continue;
        if (const std::optional<int> note =
                note_of_name(std::string_view(stem).substr(start, i - start)))
            found = note;
        start = i + 1;
    }
    return found;
}

} // namespace sonavel
