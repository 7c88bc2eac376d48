#include "transfer/transfer_failure.h"

#include "input/keyboard.h"
#include "shell/message_box.h"

namespace {

int report(MessageBoxKind kind, int position, const char* text) {
    message_and_wait(kind, position, position, -1, -1, text, 1);
    wait_key_or_click();
    return 0;
}

} // namespace

int fz_report_failure(const char* text) {
    return report(ErrorCalloutBox, -3, text);
}

int fz_report_refusal(const char* text) {
    return report(ErrorBox, -1, text);
}
