// The timing diagram of rows 1 to 10, laid down hidden, and the reveal cursor
// that uncovers it column by column.  The cursor keeps no state of its own:
// the cell attributes of rows 1 to 10 are its state.
#pragma once

#include <cstdint>
#include <string_view>

#include "counter/counter.h"
#include "screen/text_screen.h"

namespace cascadix {

// Traces in Hidden, labels in Normal.  Leaves Normal current and the write
// position at row 11, column 1.
void drawTimingDiagram(TextScreen& screen);

// Rewrites the column left of step `stepIndex` in Normal and the step's own
// column in Reverse.  A step outside 0 to 62 counts as 0.
void moveRevealCursor(TextScreen& screen, std::int16_t stepIndex);

// A trace's label as the diagram shows it beside the trace ("FF1(Q)"),
// without the blanks before it.
std::string_view traceLabel(Signal signal);

}  // namespace cascadix
