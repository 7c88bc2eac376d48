#include "fuzz_machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cmdline/command_line.h"
#include "data/parameter_image.h"
#include "input/mouse.h"
#include "platform/batch.h"
#include "platform/key_script.h"
#include "session/listing_stream.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "shell/headless_listing.h"
#include "shell/main_loop.h"
#include "ui/window.h"

namespace sonavel {

namespace {
const char* const namedKeys[] = {
    "Enter",  "Esc",    "Space",  "Backspace", "Tab",    "Shift-Tab", "Home",   "End",
    "PgUp",   "PgDn",   "Up",     "Down",      "Left",   "Right",     "Ins",    "Del",
    "F1",     "F2",     "F3",     "F4",        "F5",     "F6",        "F7",     "F8",
    "F9",     "F10",    "F11",    "F12",       "Ctrl-B", "Ctrl-E",    "Ctrl-V", "Alt-X",
    "Ctrl-A", "Ctrl-C", "Ctrl-D", "Ctrl-F",    "Ctrl-G", "Ctrl-H",    "Ctrl-L", "Ctrl-M",
    "Ctrl-N", "Ctrl-P", "Ctrl-Q", "Ctrl-R",    "Ctrl-S", "Ctrl-U",    "Ctrl-W", "Ctrl-Z",
    "Alt-B",  "Alt-C",  "Alt-D",  "Alt-E",     "Alt-F",  "Alt-L",     "Alt-M",  "Alt-P",
    "Alt-Q",  "Alt-S",  "Alt-T",  "Alt-U",     "Alt-V",  "Alt-W",     "Alt-Y",  "Alt-Z"};
static_assert(std::size(namedKeys) == 64); // one for each byte from 0x80 to 0xBF

const char* const pointerItems[] = {"Click", "RClick", "Move"};

// The demo dumps by name, read once.
const std::vector<std::pair<std::string, std::string>>& demo_dumps() {
    static const auto dumps = [] {
        std::vector<std::pair<std::string, std::string>> read;
        for (const char* name : {"DEMO.FZF", "BANK.FZB", "VOICE.FZV", "EFFECT.FZE"}) {
            std::ifstream in(std::string(SONAVEL_SOURCE_DIR) + "/examples/" + name,
                             std::ios::binary);
            read.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        return read;
    }();
    return dumps;
}

// The scratch folder as every input finds it: the demo dumps and nothing else, so that what one
// input saved or listed cannot change what the next one meets.
void fresh_scratch_folder() {
    static bool entered = false;
    if (!entered) {
        entered = true;
        // No MIDI device is ever opened: a transfer the keys or arguments start meets a
        // connection that cannot be opened.
        setenv("SONAVEL_MIDI", "none", 1);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sonavel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
            std::perror("sonavel fuzz: scratch folder");
            std::abort();
        }
        // Gone at a normal end; a crash leaves it as the input left it.
        static const std::string scratch = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch, ignored);
        });
    }
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
    for (const auto& [name, contents] : demo_dumps())
        std::ofstream(name, std::ios::binary) << contents;
}

// libFuzzer's flags whose values name files or folders (seed_inputs a list of them).
const char* const pathFlags[] = {"artifact_prefix", "exact_artifact_path", "dict",
                                 "features_dir",    "merge_control_file",  "mutation_graph_file",
                                 "data_flow_trace", "seed_inputs"};

std::string absolute_path(const std::string& path) {
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

// A seed_inputs value: "@FILE" (a file listing inputs) or inputs separated by commas.
std::string absolute_list(const std::string& list) {
    if (list.rfind('@', 0) == 0) return "@" + absolute_path(list.substr(1));
    std::string result;
    for (size_t at = 0; at <= list.size();) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        result += (at ? "," : "") + absolute_path(list.substr(at, comma - at));
        at = comma + 1;
    }
    return result;
}

std::string absolute_argument(const std::string& argument) {
    if (argument.empty() || argument[0] != '-') return absolute_path(argument);
    for (const char* flag : pathFlags) {
        const std::string prefix = "-" + std::string(flag) + "=";
        if (argument.rfind(prefix, 0) != 0) continue;
        const std::string value = argument.substr(prefix.size());
        return prefix + (std::strcmp(flag, "seed_inputs") == 0 ? absolute_list(value)
                                                               : absolute_path(value));
    }
    return argument;
}

// The arguments libFuzzer reads from here on; they live as long as the program.
std::vector<std::string> arguments;
std::vector<char*> argumentPointers;

void make_arguments_absolute(int* argc, char*** argv) {
    bool artifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        const std::string argument = (*argv)[i];
        artifactPrefix |= argument.rfind("-artifact_prefix=", 0) == 0;
        arguments.push_back(i == 0 ? argument : absolute_argument(argument));
    }
    if (!artifactPrefix)
        arguments.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
    for (std::string& argument : arguments) argumentPointers.push_back(argument.data());
    argumentPointers.push_back(nullptr);
    *argc = int(arguments.size());
    *argv = argumentPointers.data();
}

} // namespace

std::string fuzz_key_script(const uint8_t* data, size_t size) {
    std::string script;
    for (size_t at = 0; at < size; at++) {
        const uint8_t byte = data[at];
        if (byte > ' ' && byte < 0x7F && byte != '"') {
            script += char(byte);
        } else if (byte >= 0x80 && byte < 0xC0) {
            script += namedKeys[byte % std::size(namedKeys)];
        } else if (byte >= 0xC0) {
            const int x = at + 1 < size ? data[at + 1] % 80 : 0;
            const int y = at + 2 < size ? data[at + 2] % 25 : 0;
            at += 2;
            script += std::string(pointerItems[byte % std::size(pointerItems)]) + ":" +
                      std::to_string(x) + "," + std::to_string(y);
        } else {
            continue;
        }
        script += ' ';
    }
    return script;
}

void fuzz_start(const std::string& script, bool mouse) {
    fresh_scratch_folder();
    batch_reset(script, {.mousePresent = mouse});
    listing_close_file();
    shellState = ShellState{};
    viewState = ViewState{};
    clear_parameter_image();
    make_base_window();
    pointer_init();
}

void fuzz_write_file(const std::string& name, const uint8_t* data, size_t size) {
    if (FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

std::string fuzz_dump_name(uint8_t choice) {
    static const char* const names[] = {"INPUT.FZF", "INPUT.FZP", "INPUT.FZB", "INPUT.FZV",
                                        "INPUT.FZE", "input.fzv", "INPUT.DAT", "INPUT"};
    return names[choice % std::size(names)];
}

void fuzz_run_body(void (*body)(void*), void* context) {
    try {
        body(context);
    } catch (const BatchExit&) {
    } catch (const BatchOutOfInput&) {
    }
    listing_close_file();
}

void fuzz_list_or_start(const std::vector<std::string>& arguments) {
    const CommandLine line = read_command_line(arguments);
    if (!line.refusal.empty()) return;
    fuzz_run([&] {
        if (list_without_screen(line.arguments)) return;
        start_up(line.arguments);
        run_outer_loop();
    });
}

} // namespace sonavel

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    sonavel::make_arguments_absolute(argc, argv);
    return 0;
}
