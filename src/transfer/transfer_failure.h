// How the transfer reports a failure. Both wait until a key is waiting or a button is down, then
// consume that key or click, and return 0, the result of the operation that failed.
#pragma once

// An error callout pointing at the window that is current (a progress window during a transfer).
int fz_report_failure(const char* text);
// A plain error box in the middle of the screen: a transfer refused before it started.
int fz_report_refusal(const char* text);
