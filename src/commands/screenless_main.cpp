// The program of a build without the screen (the Windows build): the commands without a screen,
// and one plain line for what it cannot run.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cmdline/command_line.h"
#include "cmdline/option_table.h"
#include "commands/screenless_commands.h"
#include "core/cp437.h"
#include "core/listing_file.h"
#include "core/system_file.h"
#include "core/text_sink.h"

using namespace sonavel;

namespace {

#ifdef _WIN32
constexpr const char* NotBuilt =
    "the full-screen program, the export, --build and the MIDI transfers are not yet built for "
    "Windows; this program runs -L, --json, --apply, --diff, --map and the disk commands";
#else
constexpr const char* NotBuilt =
    "the full-screen program, the export, --build and the MIDI transfers are not in this build; it "
    "runs -L, --json, --apply, --diff, --map and the disk commands";
#endif

// The usage text or the title line when the command line asks for one (the first that it names),
// as the Linux program writes them without a terminal.
std::optional<std::string> text_asked_for(const CommandLine& line) {
    if (line.command != Command::Shell && line.command != Command::Export) return std::nullopt;
    for (const Argument& argument : line.arguments) {
        if (argument.option == Option::Help) return console_text(usage_text());
        if (argument.option == Option::Version) return std::string(TitleLine) + "\n";
    }
    return std::nullopt;
}

int run(const std::vector<std::string>& args) {
    const CommandLine line = read_command_line(args);
    if (std::optional<int> status = run_screenless_command(line, nullptr)) return *status;
    if (const std::optional<std::string> text = text_asked_for(line)) {
        FileSink out(stdout);
        out.write(*text);
        return out.close() ? 0 : 1;
    }
    fprintf(stderr, "sonavel: %s\n", NotBuilt);
    return 1;
}

} // namespace

#ifdef _WIN32
// The arguments as UTF-8, as the program holds every name; the standard streams in binary mode,
// so that what the program writes and reads are the bytes of its files, no CR added or taken away.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) args.push_back(utf8_path(std::filesystem::path(argv[i])));
    return run(args);
}
#else
int main(int argc, char** argv) {
    return run({argv + 1, argv + argc});
}
#endif
