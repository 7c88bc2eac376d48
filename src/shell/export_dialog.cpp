#include "shell/export_dialog.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/input_file_name.h"
#include "data/disk_dump.h"
#include "data/downloaded_dump.h"
#include "data/dump_file.h"
#include "data/parameter_image.h"
#include "data/sample_blocks.h"
#include "export/sample_export.h"
#include "platform/temporary_file_cleanup.h"
#include "prompts/prompts.h"
#include "session/confirm_dialog.h"
#include "session/file_name_dialog.h"
#include "session/message_box.h"
#include "session/shell_state.h"
#include "session/view_state.h"
#include "shell/export_names.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace sonavel {

namespace {

const char* const Title = " Export Samples ";

// The folder, shown preset: Enter takes it, a typed character starts a new name.
bool ask_folder(std::string* folder) {
    return ask_file_name(Title, " Folder? ", folder, *folder);
}

// The data read from a dump file, or from a file of the disk image held in memory.
ExportSource file_source(const ExportNames& names) {
    const std::string& name = shellState.inputFileName;
    ExportSource source{&parameterImage,          dumpHeader,     viewState.blocksRead,
                        resolve_input_name(name), names.dumpName, nullptr};
    if (diskDump.active) source.content = &diskDump.content;
    return source;
}

// Downloaded data with its sample blocks, laid out in content as a dump file holds them: the
// parameter blocks of the image, then the sample blocks that arrived (all of them, or those before
// the download stopped). The header is the download's, which counts the whole dump.
ExportSource download_source(const ExportNames& names, std::vector<uint8_t>* content) {
    read_data_sample_blocks(content); // held in memory: nothing to fail
    content->insert(content->begin(), parameterImage.bytes,
                    parameterImage.bytes + size_t(heldDownload.parameterBlocks) * ImageBlockSize);
    return {&parameterImage, heldDownload.header, heldDownload.parameterBlocks, "", names.dumpName,
            content};
}

} // namespace

bool export_samples_dialog() {
    const bool downloaded = shellState.downloadRequested;
    // Downloaded data holds samples only when its sample blocks came with it, whatever its name may
    // match on the disk.
    if (downloaded && counted_data_sample_blocks() == 0) {
        report_until_key(ErrorCalloutBox, {"Data downloaded from the sampler holds no samples."});
        return false;
    }
    const ExportNames names =
        downloaded ? download_export_names()
                   : export_names(shellState.inputFileName, diskDump.active ? diskDump.label : "",
                                  DumpKind(dumpHeader.kind));
    std::vector<uint8_t> downloadContent;
    const ExportSource source =
        downloaded ? download_source(names, &downloadContent) : file_source(names);
    const ExportPlan plan = plan_export(source);
    if (!plan.refusal.empty()) {
        report_until_key(ErrorCalloutBox, {plan.refusal});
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
    report_until_key(result.status == ExportFailed ? ErrorBox : NoticeBox, result.lines);
    return true;
}

} // namespace sonavel
