// A TextScreen as a picture or text to keep: plain UTF-8 lines, an HTML <pre>
// and a self-contained SVG.  Pure functions of the screen model, no I/O.
#pragma once

#include <string>

#include "screen/text_screen.h"

namespace cascadix {

// Rows `firstRow` to `lastRow` as they look: one UTF-8 line each, ending in a
// line end, with the blanks at the end of a line left off.  A cell whose
// foreground is its background (Hidden) shows as a blank.
// The colours of an HTML or SVG export.  Dark: the screen's own, light grey
// on black.  Light: for paper, black ink on white, the reverse-video cells
// kept as the screen has them, black on light grey (9:1), so that they stand
// out from the white and still read in a greyscale copy.
enum class Palette { Dark, Light };

std::string screenText(const TextScreen& screen, int firstRow = 1, int lastRow = TextScreen::Rows);

// The whole screen as a <pre> element with a <span> for each run of cells in
// colours other than light grey on black; for pasting into a web page.
std::string screenHtml(const TextScreen& screen, Palette palette = Palette::Dark);

// The whole screen as an SVG document of 80x25 cells: the background colours
// of the cells, box-drawing, block and shade characters drawn as rectangles
// so that they join in any viewer, and every other character as text in a
// generic monospace family.  The cursor is not drawn.
std::string screenSvg(const TextScreen& screen, Palette palette = Palette::Dark);

}  // namespace cascadix
