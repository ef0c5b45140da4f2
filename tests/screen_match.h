// Does the emulated terminal show what the screen model holds?  Every cell's
// glyph and colours (a Hidden cell must show as a blank), the blank terminal
// beyond the 80x25 screen, and the cursor.  The end-to-end tests of every part
// compare the real program against the model run on the same keys.
#pragma once

#include <string>

#include "emulated_terminal.h"
#include "text_screen.h"

namespace cascadix::testing {

// The first difference found, or an empty string when the terminal shows the model.
std::string firstDifference(const EmulatedTerminal& terminal, const TextScreen& screen);

}  // namespace cascadix::testing
