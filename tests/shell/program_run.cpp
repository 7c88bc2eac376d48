#include "shell/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sonavel {

namespace {

const char* const ScreenEnd = "-------- end of screen --------\n";

std::vector<std::string> split_screens(const std::string& log) {
    std::vector<std::string> screens;
    const std::string end = ScreenEnd;
    for (size_t start = 0, found; (found = log.find(end, start)) != std::string::npos;
         start = found + end.size())
        screens.push_back(log.substr(start, found - start));
    return screens;
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace

std::string read_file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string command_output(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

bool ProgramResult::shown(const std::string& text) const {
    for (const std::string& screen : screens)
        if (screen.find(text) != std::string::npos) return true;
    return false;
}

ProgramFolder::ProgramFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sonavel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder = pattern;
}

ProgramFolder::~ProgramFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string ProgramFolder::read(const std::string& name) const {
    return read_file_text(file(name));
}

bool ProgramFolder::exists(const std::string& name) const {
    return std::filesystem::exists(file(name));
}

pid_t ProgramFolder::start(const std::vector<std::string>& args, const std::string& keys,
                           const std::vector<std::string>& extraEnvironment) const {
    const std::string in = file(".keys"),
                      out = standardOutput.empty() ? file(".stdout") : standardOutput,
                      err = file(".stderr"), log = file(".screens");
    write_file(in, keys);
    std::filesystem::remove(log);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        int fds[3] = {open(in.c_str(), O_RDONLY),
                      open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                      open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || dup2(fds[i], i) < 0) _exit(127);
        setenv("SONAVEL_SCREEN_LOG", log.c_str(), 1);
        setenv("SONAVEL_MIDI", "none", 1);
        for (const std::string& entry : extraEnvironment) putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv{const_cast<char*>(SONAVEL_BIN)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(SONAVEL_BIN, argv.data());
        _exit(127);
    }
    return child;
}

ProgramResult ProgramFolder::run(const std::vector<std::string>& args, const std::string& keys,
                                 const std::vector<std::string>& extraEnvironment) const {
    const pid_t child = start(args, keys, extraEnvironment);
    ProgramResult result;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    if (standardOutput.empty()) result.out = read(".stdout");
    result.err = read(".stderr");
    result.screens = split_screens(read(".screens"));
    return result;
}

} // namespace sonavel
