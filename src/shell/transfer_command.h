// The transfers without the screen, the keyboard or the emulated PC, straight over the MIDI
// connection: `sonavel -D[w][n] --output FILE.FZF` downloads (with the sample blocks for w) and
// saves; `sonavel -U[w] FILE` uploads a dump (with its sample blocks for w). Progress and failures
// go to standard error.
#pragma once

#include "shell/transfer_arguments.h"

namespace sonavel {

// The exit status: a download ends with 0 when all of it came, 2 when it stopped part-way and the
// blocks that arrived were saved (a later run with the same output goes on from them), 1 when
// nothing was saved; an upload with 0 when it was sent, 1 when not. A refused command line ends
// with 1.
int run_transfer_command(const TransferArguments& arguments);

} // namespace sonavel
