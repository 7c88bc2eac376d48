// Names of the files an export writes, safe on every file system the files may be copied to.
#pragma once

#include <string>

namespace sonavel {

// text with every character that some file system refuses in a name ('/', '\\', control
// characters, < > : " | ? *, and bytes outside ASCII) turned into '_', and the blanks and dots at
// its ends dropped.
std::string safe_name(const std::string& text);

// A record's name field of nameLength characters, up to a NUL, made safe.
std::string record_name(const char* name, int nameLength);

// A safe name that SFZ players also read whole as the value of a sample opcode: '=' (it ends the
// value where an opcode name stands before it), '$' (a variable) and a '#' that starts a word (a
// directive) turned into '_'. The other characters SFZ gives a meaning to, '<', '>', "//" and
// "/*", and blanks at the ends, are gone already.
std::string sfz_sample_safe(std::string text);

// "NN NAME.wav" for voice (1-based) and its name, safe as a file name and in an SFZ file; "NN.wav"
// when the name is blank.
std::string wav_file_name(int voice, const char* name, int nameLength);

} // namespace sonavel
