// The text-form commands of the command line, run without the emulated PC. Messages go to err
// with the program's name in front.
#pragma once

#include <cstdio>
#include <string>

namespace sonavel {

struct TemporaryFileWatch;

// --json[=FILE] DUMP: the dump's parameters as a JSON document, to out (which is closed, so that
// every failure to write it is seen) or the file; 0, or 1 after a failure. The file's and the
// dump's temporary files are told to watch, which removes them when a signal ends the program.
int run_json_command(const std::string& fileName, const std::string& dumpName, std::FILE* out,
                     std::FILE* err, const TemporaryFileWatch* watch = nullptr);

// --apply FILE.json DUMP [--output NEW]: the document's parameters written into the dump (or into
// NEW, the sample blocks copied); 0, or 1 after a failure. A document named "-" is standard input.
int run_apply_command(const std::string& documentName, const std::string& dumpName,
                      const std::string& outputName, std::FILE* err,
                      const TemporaryFileWatch* watch = nullptr);

// --diff A B: a line on out for every parameter that differs, out closed after them; 0 when the
// dumps agree, 1 when they differ and 2 after a failure (also one to write out), as diff does.
int run_diff_command(const std::string& nameA, const std::string& nameB, std::FILE* out,
                     std::FILE* err);

} // namespace sonavel
