// Does the emulated terminal show what a screen model holds?  Every cell's
// glyph and the colours it shows (a Hidden cell must show as a blank, and a
// blank shows no foreground), the blank terminal beyond the 80x25 screen, the
// cursor and the bells.
#pragma once

#include <string>

#include "screen/text_screen.h"
#include "support/emulated_terminal.h"
#include "support/pty_session.h"

namespace cascadix::testing {

// What a comparison leaves out, for a display in between that changes what
// the terminal gets: a terminal inside a multiplexer may not be told the
// cursor's shape; wine's console shows Normal (7 on 0) in the terminal's own
// colours, sets no cursor shape and passes no bell on.
struct MatchOptions {
    bool cursorShape = true;
    bool normalInDefaultColours = false;
    bool bells = true;
};

// The first difference found, or an empty string when the terminal shows the model.
std::string firstDifference(const EmulatedTerminal& terminal, const TextScreen& screen,
                            MatchOptions options = {});

// Waits until the session's terminal shows `model`, with as many bells as the
// model has beeped.  Empty when it does; otherwise what still differs.
std::string awaitModel(PtySession& session, const TextScreen& model,
                       Timeout timeout = DefaultTimeout, MatchOptions options = {});

// Waits for the program to end and checks what it leaves: exit status 0, a
// blank screen with the cursor visible at row 1, column 1, and the terminal's
// modes as they were before it started.  Empty when all holds; otherwise
// what does not.
std::string leftAsFound(PtySession& session, Timeout timeout = DefaultTimeout);

// The console driver's key count on row 25 reads `count`.
bool driverShowsCount(const EmulatedTerminal& terminal, int count);

}  // namespace cascadix::testing
