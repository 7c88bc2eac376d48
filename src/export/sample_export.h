// Exporting the samples of a dump: every voice that has a sound as a WAV file with its loop, every
// bank as an SFZ instrument. Planned first, so that a front end can ask before replacing files,
// then written file by file, the samples streamed from the dump file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/dump_header.h"
#include "core/parameter_image.h"
#include "core/replacing_file.h"
#include "export/voice_sound.h"

namespace sonavel {

struct ExportSource {
    const ParameterImage* image = nullptr;
    DumpFileHeader header{};
    int parameterBlocks = 0; // blocks before the sample blocks
    std::string dumpPath;    // the file that holds the sample blocks
    std::string dumpName;    // named in the instruments' first line
    // The dump in memory that holds them instead (a file read from a disk image); null for a file.
    const std::vector<uint8_t>* content = nullptr;
};

struct PlannedWav {
    int voice; // 1-based
    std::string name;
    VoiceSound sound;
};

struct PlannedInstrument {
    std::string name;
    std::string text;
};

struct ExportPlan {
    std::string refusal;            // why the dump cannot be exported; empty when it can
    std::vector<std::string> notes; // voices and areas left out, addresses rebased
    std::vector<PlannedWav> wavs;
    std::vector<PlannedInstrument> instruments;
    int poolBlock = 0; // the first sample block of the dump file
    int announcedBlocks = 0;
    int damaged = 0; // voices and loops left out for their damaged data, named in notes
};

// What would be written for the dump, and what is left out.
ExportPlan plan_export(const ExportSource& source);

// The files of plan that exist already in folder.
std::vector<std::string> existing_files(const ExportPlan& plan, const std::string& folder);

// Incomplete: written, but voices or loops were left out for damaged data, or the dump is
// truncated and samples are silent.
enum ExportStatus { ExportDone = 0, ExportFailed = 1, ExportIncomplete = 2 };

struct ExportResult {
    ExportStatus status = ExportDone;
    std::vector<std::string> lines; // the notes, voices incomplete, the failure, what was written
    int wavsWritten = 0, instrumentsWritten = 0;
};

// Called before each voice: its number among the WAV files (1-based) and their count.
using ExportProgress = std::function<void(int done, int total)>;

// Writes plan into folder (made when missing). An existing file is replaced only with replace;
// the export stops at the first file that cannot be written, which is then left out entirely.
// watch, when given, is told of each temporary file, so that a signal can take it along.
ExportResult run_export(const ExportSource& source, const ExportPlan& plan,
                        const std::string& folder, bool replace, const ExportProgress& progress,
                        const TemporaryFileWatch* watch = nullptr);

} // namespace sonavel
