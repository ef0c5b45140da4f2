// How the screen looks wherever it is drawn rather than sent to a terminal:
// the colours, and the line and block glyphs as rectangles of a cell.
#pragma once

#include <array>
#include <cstdint>

namespace cascadix {

// The sixteen colours of a PC text screen, as CSS colours ("#aaaaaa"); 0 is
// black and 7 light grey, the only two the program uses.
const char* cssColour(int colour);

// The lines of a box-drawing glyph toward the four sides of its cell: 0 none,
// 1 a single line, 2 a double line.
struct LineArms {
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
    friend bool operator==(const LineArms&, const LineArms&) = default;
};

// The arms of a box-drawing glyph (codes 179 to 218); all zero for any other.
LineArms lineArms(std::uint8_t code);

// The box-drawing, block and shade glyphs (codes 176 to 223): drawn as
// rectangles that reach the cell's edges, so that they join the glyphs beside
// them.  Fonts draw them to the edge too, and a terminal may put an edge of
// one a pixel into the cell beside it.
bool isLineOrBlockGlyph(std::uint8_t code);

// A rectangle of a cell, in the cell's whole pixels from its top left, and
// how much of the colour it lets through, in quarters (4: all of it).
struct CellRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int quarters = 4;
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The rectangles a line or block glyph fills in a cell of `width` by
// `height` pixels, in the glyph's colour on the cell's background; none for
// any other glyph.  Every rectangle lies inside the cell, at any size.
struct GlyphShape {
    static constexpr int MaxRects = 8;  // ╬: two lines on each of four arms
    std::array<CellRect, MaxRects> rects{};
    int count = 0;
};
GlyphShape glyphShape(std::uint8_t code, int width, int height);

}  // namespace cascadix
