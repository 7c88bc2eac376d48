#include "textform/text_form_commands.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "core/dump_reader.h"
#include "core/dump_writer.h"
#include "core/input_file_name.h"
#include "core/system_file.h"
#include "core/text_sink.h"
#include "disk/disk_image.h"
#include "textform/text_form_diff.h"
#include "textform/text_form_document.h"
#include "textform/text_form_reader.h"

namespace sonavel {

namespace {

struct Dump {
    std::string path; // the file read, with the input folder's rule applied
    ParameterImage image;
    TextLayout layout;
};

// " (the system's text)" for an error number, nothing for none.
std::string system_reason(int systemError) {
    return systemError ? std::string(" (") + strerror(systemError) + ")" : std::string();
}

// Reads a dump's parameter blocks, from a dump file or a file of a disk image; an empty string, or
// what went wrong.
std::string load_dump(const std::string& name, Dump& dump) {
    if (const std::optional<DiskImageName> disk = disk_image_name(name)) {
        dump.path = resolve_input_name(disk->path); // a document must not replace the image
        NamedDiskDump read;
        std::string error = read_named_disk_dump(*disk, dump.image, &read);
        if (error.empty()) dump.layout = text_layout(read.result.header);
        return error;
    }
    dump.path = resolve_input_name(name);
    const DumpReadResult read = read_dump_file(dump.path, dump.image);
    if (read.error != DumpReadError::None)
        return name + " " + dump_read_error_text(read.error) + system_reason(read.systemError);
    dump.layout = text_layout(read.header);
    return "";
}

bool read_text(const std::string& name, std::string& text) {
    std::ostringstream buffer;
    if (name == "-") {
        buffer << std::cin.rdbuf();
        text = buffer.str();
        return !std::cin.bad();
    }
    std::ifstream in(file_system_path(name), std::ios::binary);
    if (!in) return false;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

struct Run {
    std::FILE* out;
    std::FILE* err;
    int failureStatus;
    const TemporaryFileWatch* watch = nullptr; // told of the temporary files while they exist

    int fail(const std::string& message) const {
        fprintf(err, "sonavel: %s\n", message.c_str());
        return failureStatus;
    }

    // Writes text to out and closes it: 0, or the failure's status after its message, whichever
    // of the writes, the flush or the close failed.
    int to_out(const std::string& text, const char* what) const {
        FileSink sink(out);
        sink.write(text);
        if (sink.close()) return 0;
        return fail(std::string("cannot write ") + what + " to standard output" +
                    system_reason(sink.system_error()));
    }

    int json(const std::string& fileName, const std::string& dumpName) const {
        auto dump = std::make_unique<Dump>();
        if (std::string error = load_dump(dumpName, *dump); !error.empty()) return fail(error);
        const std::string text = document_text(dump_document(dump->image, dump->layout));
        if (fileName.empty()) return to_out(text, "the document");
        // As a listing file: never over the dump it describes or another dump.
        constexpr CompanionRefusal refusal{" is the dump itself; nothing written",
                                           " is a dump file; nothing written"};
        if (const char* why = companion_refusal(fileName, dump->path, refusal))
            return fail(fileName + why);
        return written(fileName, write_whole_file(fileName, text, watch));
    }

    // 0 after a write that succeeded, else the failure's status after its message.
    int written(const std::string& name, const DumpWriteResult& result) const {
        if (result.error == DumpWriteError::None) return 0;
        return fail(name + " " + dump_write_error_text(result.error) +
                    system_reason(result.systemError) + "; nothing written");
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
        // The sample blocks as a save copies them, from the file the parameters were read from.
        const int parameterBlocks = dump->layout.parameterBlocks;
        const DumpToWrite write{
            *applied, parameterBlocks,
            samples_as_read(dump->layout.header, parameterBlocks, {.path = dump->path}), watch};
        if (outputName.empty()) return written(dumpName, write_dump_file(write, dump->path));
        return written(outputName, write_dump_file(write, outputName));
    }

    int diff(const std::string& nameA, const std::string& nameB) const {
        auto a = std::make_unique<Dump>(), b = std::make_unique<Dump>();
        if (std::string error = load_dump(nameA, *a); !error.empty()) return fail(error);
        if (std::string error = load_dump(nameB, *b); !error.empty()) return fail(error);
        const std::vector<std::string> lines = diff_lines(a->image, a->layout, b->image, b->layout);
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        if (const int failure = to_out(text, "the differences"); failure != 0) return failure;
        return lines.empty() ? 0 : 1;
    }
};

} // namespace

int run_json_command(const std::string& fileName, const std::string& dumpName, std::FILE* out,
                     std::FILE* err, const TemporaryFileWatch* watch) {
    return Run{out, err, 1, watch}.json(fileName, dumpName);
}

int run_apply_command(const std::string& documentName, const std::string& dumpName,
                      const std::string& outputName, std::FILE* err,
                      const TemporaryFileWatch* watch) {
    return Run{nullptr, err, 1, watch}.apply(documentName, dumpName, outputName);
}

int run_diff_command(const std::string& nameA, const std::string& nameB, std::FILE* out,
                     std::FILE* err) {
    return Run{out, err, 2}.diff(nameA, nameB);
}

} // namespace sonavel
