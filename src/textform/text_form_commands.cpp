#include "textform/text_form_commands.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "core/dump_reader.h"
#include "core/input_file_name.h"
#include "disk/disk_image.h"
#include "textform/dump_file_save.h"
#include "textform/text_form_diff.h"
#include "textform/text_form_document.h"
#include "textform/text_form_reader.h"

namespace {

enum Command { JsonCommand, ApplyCommand, DiffCommand, NoCommand };

struct CommandWords {
    const char* word;
    int operands;
    int failureStatus;
    const char* usage;
};

// In Command order.
constexpr CommandWords commands[] = {
    {"--json", 1, 1, "--json[=FILE] DUMP"},
    {"--apply", 2, 1, "--apply FILE.json DUMP [--output NEW]"},
    {"--diff", 2, 2, "--diff A B"},
};

Command command_of(const std::string& arg) {
    for (int c = 0; c < NoCommand; ++c)
        if (arg == commands[c].word) return Command(c);
    return arg.rfind("--json=", 0) == 0 ? JsonCommand : NoCommand;
}

struct Dump {
    ParameterImage image;
    TextLayout layout;
};

const char* read_error_text(DumpReadError error) {
    switch (error) {
    case DumpReadError::CannotOpen:
        return "cannot be opened";
    case DumpReadError::Empty:
        return "is shorter than one block";
    case DumpReadError::NotADump:
        return "is not an Orvalt dump file";
    case DumpReadError::WrongVersion:
        return "is of another dump file version";
    case DumpReadError::TooLarge:
        return "holds more parameter blocks than the image";
    default:
        return "ends inside its parameter blocks";
    }
}

// Reads a dump's parameter blocks, from a dump file or a file of a disk image; an empty string, or
// what went wrong.
std::string load_dump(const std::string& name, Dump& dump) {
    if (const std::optional<DiskImageName> disk = disk_image_name(name)) {
        NamedDiskDump read;
        std::string error = read_named_disk_dump(*disk, dump.image, &read);
        if (error.empty()) dump.layout = text_layout(read.result.header);
        return error;
    }
    DumpFileReader reader;
    DumpReadError error = reader.open(resolve_input_name(name), dump.image);
    if (error == DumpReadError::None) error = reader.read_further_blocks(dump.image);
    if (error != DumpReadError::None) {
        std::string text = name + " " + read_error_text(error);
        if (reader.system_error())
            text += std::string(" (") + strerror(reader.system_error()) + ")";
        return text;
    }
    dump.layout = text_layout(reader.header());
    return "";
}

bool read_text(const std::string& name, std::string& text) {
    std::ostringstream buffer;
    if (name == "-") {
        buffer << std::cin.rdbuf();
        text = buffer.str();
        return !std::cin.bad();
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

struct Run {
    std::FILE* out;
    std::FILE* err;
    int failureStatus;

    int fail(const std::string& message) const {
        fprintf(err, "sonavel: %s\n", message.c_str());
        return failureStatus;
    }

    int json(const std::string& fileName, const std::string& dumpName) const {
        auto dump = std::make_unique<Dump>();
        if (std::string error = load_dump(dumpName, *dump); !error.empty()) return fail(error);
        const std::string text = document_text(dump_document(dump->image, dump->layout));
        if (fileName.empty()) {
            fwrite(text.data(), 1, text.size(), out);
            return fflush(out) == 0 ? 0 : fail("cannot write the document");
        }
        std::ofstream file(fileName, std::ios::binary);
        file << text;
        file.close();
        return file ? 0 : fail("cannot write " + fileName);
    }

    int apply(const std::string& documentName, const std::string& dumpName,
              const std::string& outputName) const {
        if (disk_image_name(dumpName))
            return fail(dumpName + ": --apply writes dump files, not disk images");
        auto dump = std::make_unique<Dump>();
        if (std::string error = load_dump(dumpName, *dump); !error.empty()) return fail(error);
        std::string text;
        if (!read_text(documentName, text)) return fail(documentName + " cannot be read");
        auto applied = std::make_unique<ParameterImage>();
        if (std::string error = read_document(text, dump->layout, *applied); !error.empty())
            return fail(documentName + ": " + error + "; nothing written");
        const std::string original = resolve_input_name(dumpName);
        const std::string error = save_dump_atomically(*applied, dump->layout, original,
                                                       outputName.empty() ? original : outputName);
        return error.empty() ? 0 : fail(error + "; nothing written");
    }

    int diff(const std::string& nameA, const std::string& nameB) const {
        auto a = std::make_unique<Dump>(), b = std::make_unique<Dump>();
        if (std::string error = load_dump(nameA, *a); !error.empty()) return fail(error);
        if (std::string error = load_dump(nameB, *b); !error.empty()) return fail(error);
        const std::vector<std::string> lines = diff_lines(a->image, a->layout, b->image, b->layout);
        for (const std::string& line : lines) fprintf(out, "%s\n", line.c_str());
        if (fflush(out) != 0) return fail("cannot write the differences");
        return lines.empty() ? 0 : 1;
    }
};

} // namespace

bool is_text_form_command(const std::vector<std::string>& args) {
    for (const std::string& arg : args)
        if (command_of(arg) != NoCommand) return true;
    return false;
}

int run_text_form_command(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    Command command = NoCommand;
    std::string jsonFile, outputName;
    std::vector<std::string> operands;
    bool wrong = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const Command named = command_of(args[i]);
        if (named != NoCommand) {
            wrong |= command != NoCommand;
            command = named;
            if (named == JsonCommand && args[i] != "--json") {
                jsonFile = args[i].substr(strlen("--json="));
                wrong |= jsonFile.empty();
            }
        } else if (args[i] == "--output") {
            wrong |= !outputName.empty() || i + 1 == args.size();
            if (i + 1 < args.size()) outputName = args[++i];
        } else {
            operands.push_back(args[i]);
        }
    }
    if (command == NoCommand) return -1;
    const CommandWords& words = commands[command];
    const Run run{out, err, words.failureStatus};
    wrong |=
        int(operands.size()) != words.operands || (!outputName.empty() && command != ApplyCommand);
    if (wrong) return run.fail(std::string("usage: sonavel ") + words.usage);
    switch (command) {
    case JsonCommand:
        return run.json(jsonFile, operands[0]);
    case ApplyCommand:
        return run.apply(operands[0], operands[1], outputName);
    default:
        return run.diff(operands[0], operands[1]);
    }
}
