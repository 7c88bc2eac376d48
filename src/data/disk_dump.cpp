#include "data/disk_dump.h"

#include "data/dump_file.h"
#include "data/load_notice.h"
#include "data/parameter_image.h"
#include "disk/disk_image.h"
#include "disk/head_counters.h"
#include "session/message_box.h"
#include "session/upper_case.h"
#include "session/view_state.h"

namespace sonavel {

DiskDump diskDump;

bool load_disk_dump(const FzDisk& disk, const DiskFile& file, const std::string& shownName) {
    const std::string shown = "Opening input file " + upper_case(shownName) + "....";
    Window* notice = show_notice(Centred, Centred, FitText, FitText, shown.c_str());
    DiskDump loaded{true, file.name, disk_file_label(disk, file), {}};
    DumpReadResult result;
    const DiskError error = read_disk_dump(disk, file, &loaded.content, parameterImage, &result);
    if (error.kind != DiskError::None) {
        const std::string text = " " + upper_case(shownName) + ": \n " + disk_error_text(error) +
                                 ". \n Press any PC key. ";
        error_until_key(ErrorCalloutBox, text.c_str());
        close_message_box(notice);
        clear_parameter_image();
        return false;
    }
    close_message_box(notice);
    if (const std::vector<std::string> lines =
            head_counters_disagreement(file, result.header, NameForm::Bytes);
        !lines.empty())
        tell_load_notice(lines);
    if (result.countsInferred) tell_inferred_counts(result.header);
    dumpHeader = result.header;
    dumpHeadless = result.headless;
    dumpCountsInferred = result.countsInferred;
    viewState.blocksRead = static_cast<int16_t>(result.blocksRead);
    // The content holds this dump's samples.
    loaded_without_input_file(disk_dump_missing_blocks(result, loaded.content.size()));
    diskDump = std::move(loaded);
    return true;
}

} // namespace sonavel
