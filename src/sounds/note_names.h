// Notes as names ("C4", "F#2", "Bb-1": middle C is C4, MIDI note 60), as they appear in file names,
// in SFZ files and after --key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sonavel {

// The MIDI note a note name stands for (either case, # or b after the letter, octave -1 to 9);
// none when text is not one or lies outside 0-127.
std::optional<int> note_of_name(std::string_view text);

// A note name or a MIDI note number 0-127.
std::optional<int> note_of_key(std::string_view text);

// The note that a file name's stem names in its last word that is a note name ("Kick C2" gives
// 36); words are parted by blanks, '_' and '.'.
std::optional<int> note_in_name(const std::string& stem);

} // namespace sonavel
