// Runs the real sonavel binary in batch mode inside a temporary folder: arguments, a key script on
// standard input, and what came out (status, standard output and error, the screens logged before
// each key).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace sonavel {

struct ProgramResult {
    int status = -1;
    std::string out, err;
    std::vector<std::string> screens; // the 80 x 25 screen text before each key, and at the end

    bool shown(const std::string& text) const; // on any of the screens
};

class ProgramFolder {
  public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& path() const { return folder; }
    std::string file(const std::string& name) const { return folder + "/" + name; }
    std::string read(const std::string& name) const; // empty when the file does not exist
    bool exists(const std::string& name) const;

    // Starts sonavel with args in this folder and returns its process id (the caller waits for
    // it); extraEnvironment holds "NAME=value" entries.
    pid_t start(const std::vector<std::string>& args, const std::string& keys = "",
                const std::vector<std::string>& extraEnvironment = {}) const;

    // Sends the standard output of the runs that follow to path (such as /dev/full) instead of a
    // file of the folder; the results then hold no output.
    void set_standard_output(const std::string& path) { standardOutput = path; }

    // Runs sonavel as start does and waits for it to end.
    ProgramResult run(const std::vector<std::string>& args, const std::string& keys = "",
                      const std::vector<std::string>& extraEnvironment = {}) const;

  private:
    std::string folder;
    std::string standardOutput; // empty: the folder's .stdout
};

std::string read_file_text(const std::string& path);

// What a shell command line writes to standard output.
std::string command_output(const std::string& command);

} // namespace sonavel
