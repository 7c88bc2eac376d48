// The progress of a transfer without the screen, on standard error: in a terminal one line that
// updates in place, elsewhere (a log, a pipe) a line for every tenth of the way.
#pragma once

#include <cstdio>

namespace sonavel {

class ProgressLines {
  public:
    // terminal: the stream is a terminal, where the line is rewritten.
    ProgressLines(FILE* stream, bool terminal) : stream(stream), terminal(terminal) {}

    void show(int doneBlocks, int totalBlocks, double secondsLeft);
    // Ends the updating line, so that what follows starts a line of its own.
    void finish();

  private:
    FILE* stream;
    bool terminal;
    int lastTenth = -1;    // of the lines written elsewhere
    bool lineOpen = false; // the terminal's line has been started
};

} // namespace sonavel
