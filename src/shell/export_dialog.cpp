#include "shell/export_dialog.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/input_file_name.h"
#include "data/disk_dump.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "export/sample_export.h"
#include "platform/temporary_file_cleanup.h"
#include "prompts/prompts.h"
#include "session/confirm_dialog.h"
#include "session/file_name_dialog.h"
#include "session/file_names.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "shell/export_names.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace sonavel {

namespace {

constexpr int NoticeWidth = 70; // text columns of a line of the closing notice
constexpr int NoticeLines = 18; // lines of the closing notice, its last one included

const char* const Title = " Export Samples ";

// The text of a message box: every line framed by blanks, the long ones cut at a blank.
std::string box_text(const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    for (std::string line : lines) {
        while (!line.empty()) {
            size_t cut = line.size() <= NoticeWidth ? line.size() : line.rfind(' ', NoticeWidth);
            if (cut == std::string::npos || cut == 0) cut = NoticeWidth;
            rows.push_back(line.substr(0, cut));
            line.erase(0, cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
        }
    }
    // The last line, what was written or what failed, is kept when the notes do not all fit.
    if (rows.size() > NoticeLines - 1) {
        const std::string last = rows.back();
        const size_t hidden = rows.size() - (NoticeLines - 3);
        rows.resize(NoticeLines - 3);
        rows.push_back("(" + std::to_string(hidden - 1) + " more lines not shown)");
        rows.push_back(last);
    }
    std::string text;
    for (const std::string& row : rows) text += " " + row + " \n";
    return text + " Press any PC key. ";
}

void report(MessageBoxKind kind, const std::vector<std::string>& lines) {
    message_and_wait(kind, Centred, Centred, FitText, FitText, box_text(lines).c_str(), 0);
}

// The folder, shown preset: Enter takes it, a typed character starts a new name.
bool ask_folder(std::string* folder) {
    return ask_file_name(Title, " Folder? ", folder, *folder);
}

} // namespace

bool export_samples_dialog() {
    // Downloaded data has no sample blocks, whatever its name may match on the disk.
    if (shellState.downloadRequested) {
        report(ErrorCalloutBox, {"Data downloaded from the sampler holds no samples."});
        return false;
    }
    const std::string name = shellState.inputFileName;
    const ExportNames names =
        export_names(name, diskDump.active ? diskDump.label : "", DumpKind(dumpHeader.kind));
    ExportSource source{&parameterImage,          dumpHeader,     viewState.blocksRead,
                        resolve_input_name(name), names.dumpName, nullptr};
    if (diskDump.active) source.content = &diskDump.content;
    const ExportPlan plan = plan_export(source);
    if (!plan.refusal.empty()) {
        report(ErrorCalloutBox, {plan.refusal});
        return false;
    }
    std::string folder = names.folder;
    if (!ask_folder(&folder)) return false;
    const size_t existing = existing_files(plan, folder).size();
    if (existing > 0) {
        const std::string question = " " + std::to_string(existing) +
                                     " of the files exist already in the folder.\n"
                                     " Replace them [Y or N]? ";
        if (!confirm_dialog(60, 4, Title, question.c_str())) return false;
    }
    Window* progress = show_notice(Centred, Centred, 40, 3, "");
    const ExportResult result = run_export(
        source, plan, folder, existing > 0,
        [progress](int done, int total) {
            clear_window(progress, 0);
            print_formatted(" Exporting voice %d of %d....", done, total);
        },
        &temporaryFileCleanup);
    close_message_box(progress);
    report(result.status == ExportFailed ? ErrorBox : NoticeBox, result.lines);
    return true;
}

} // namespace sonavel
