// The circuit diagram of rows 11 to 24 and the key help on row 25.
#pragma once

#include "screen/text_screen.h"

namespace cascadix {

// Expects a cleared screen.  Leaves Normal current and the write position at
// row 24, column 64.
void drawCircuitDiagram(TextScreen& screen);

// Row 25 in Reverse.  Leaves Normal current.
void drawHelpLine(TextScreen& screen);

}  // namespace cascadix
