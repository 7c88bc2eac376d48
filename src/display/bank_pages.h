// The bank pages: one line per bank, and the area table of one bank.
#pragma once

#include "shell/command_prompt.h"

// One line per bank of the image.
void print_bank_summaries();

// The areas of bank viewState.currentBank from viewState.areaRow on, a screen at a time.
NavCode print_bank_page();
