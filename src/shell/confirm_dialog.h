// A question answered with one key: only "y" (either case) confirms.
#pragma once

// Opens a centred dialog window with the title, writes the text, reads one character from the
// console and closes the window before returning 1 for "y", 0 for anything else.
int confirm_dialog(int width, int height, const char* title, const char* text);
