#include "data/load_notice.h"

#include "core/load_notices.h"
#include "platform/pc.h"
#include "session/message_box.h"
#include "session/shell_state.h"

namespace sonavel {

void tell_load_notice(const std::vector<std::string>& lines) {
    if (shellState.listingMode != ListingMode::None) {
        pc_error_line(notice_error_line(lines).c_str());
        return;
    }
    std::string text;
    for (const std::string& line : lines) text += " " + line + " \n";
    text += " Press any PC key. ";
    message_and_wait(NoticeBox, Centred, Centred, FitText, FitText, text.c_str(), 0);
}

void tell_missing_blocks(int missing) {
    tell_load_notice(missing_blocks_notice(missing));
}

void tell_inferred_counts(const DumpFileHeader& header) {
    tell_load_notice(inferred_counts_notice(header));
}

} // namespace sonavel
