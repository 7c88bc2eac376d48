#include "transfer/transfer_failure.h"

#include "shell/message_box.h"

int fz_report_failure(const char* text) {
    error_until_key(ErrorCalloutBox, text);
    return 0;
}

int fz_report_refusal(const char* text) {
    error_until_key(ErrorBox, text);
    return 0;
}
