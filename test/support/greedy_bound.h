// The greedy frame encoding: the size every frame of the renderer must stay
// within, counted cell by cell from the two screens alone, with no code of
// the renderer's.
#pragma once

#include <cstddef>

#include "screen/text_screen.h"

namespace cascadix::testing {

// Bytes of the greedy encoding from what `before` shows to what `after`
// shows.  The cells it writes are those that change and, left and right of a
// cell that showed a line, shade or block glyph (codes 176 to 223) and
// changes in character or colours, the cells beside it.  For each run of
// consecutive such cells on a row one ESC [ row ; col H, an ESC [ fg ; bg m wherever the attribute
// differs from the one last sent (none is taken as sent at the start), and the glyphs' UTF-8 bytes.
// Then one BEL per beep, and for the cursor ESC [ ? 25 h/l when its visibility changes and one ESC
// [ row ; col H to it while it is shown. A Hidden cell shows as a blank, in the visible pen on its
// background.
std::size_t greedyFrameBytes(const TextScreen& before, const TextScreen& after, int beeps);

}  // namespace cascadix::testing
