// Drawing the waveform pictures at the indicator sites, and their "1"/"0" labels.
#pragma once

#include <cstdint>

#include "counter/step_table.h"
#include "screen/text_screen.h"

namespace cascadix {

// Writes the six cells of picture `code` at `site`: the first column in
// Reverse, the other two in Normal.  Leaves Normal current.
void drawLevelGlyph(TextScreen& screen, LevelGlyph code, IndicatorSite site);

// The five pictures of one step, Clock first.  Leaves Normal current.
void drawStep(TextScreen& screen, std::int16_t stepIndex);

// "1" beside the picture's top row and "0" beside its bottom row, in the
// current attribute.
void drawLevelLabels(TextScreen& screen, IndicatorSite site);

}  // namespace cascadix
