// The timing diagram of rows 1 to 10, laid down hidden, and the reveal cursor
// that uncovers it column by column.  The cursor keeps no state of its own:
// the cell attributes of rows 1 to 10 are its state.
#pragma once

#include <cstdint>

#include "screen/text_screen.h"

namespace cascadix {

// Traces in Hidden, labels in Normal.  Leaves Normal current and the write
// position at row 11, column 1.
void drawTimingDiagram(TextScreen& screen);

// Rewrites the column left of step `stepIndex` in Normal and the step's own
// column in Reverse.  A step outside 0 to 62 counts as 0.
void moveRevealCursor(TextScreen& screen, std::int16_t stepIndex);

}  // namespace cascadix
