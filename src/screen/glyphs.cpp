// The palette and the one table of line and block glyph geometry that the
// SVG export and the page's canvas both draw from.
#include "screen/glyphs.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace cascadix {
namespace {

// Light grey is the PC's own #aaaaaa, on the screen and in every export
// alike: two thirds of full intensity, on the same scale of steps (00, 55,
// aa, ff) as the other fifteen colours, so that white is this grey brightened
// by the step that makes dark grey of black.  On black it keeps a contrast of
// 9:1, above the 7:1 asked of body text at the highest level.
constexpr std::array<const char*, 16> Palette{
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

constexpr std::uint8_t FirstShade = 176;  // ░ ▒ ▓, then the box-drawing glyphs
constexpr std::uint8_t FirstBoxCode = 179;
constexpr std::uint8_t LastBlockCode = 223;  // █ ▄ ▌ ▐ ▀ follow the box-drawing glyphs

// Codes 179 to 218, in code order, as {up, down, left, right}.
// clang-format off
constexpr std::array<LineArms, 40> BoxTable{{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0},  // │ ┤ ╡ ╢  179
    {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},  // ╖ ╕ ╣ ║  183
    {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},  // ╗ ╝ ╜ ╛  187
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},  // ┐ └ ┴ ┬  191
    {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // ├ ─ ┼ ╞  195
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},  // ╟ ╚ ╔ ╩  199
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2},  // ╦ ╠ ═ ╬  203
    {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},  // ╧ ╨ ╤ ╥  207
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},  // ╙ ╘ ╒ ╓  211
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // ╫ ╪ ┘ ┌  215
}};
// clang-format on

// Where the lines of a cell go, in its pixels: a line is `stroke` thick, the
// single line starts at the centre (`centreX` across, `centreY` down) and
// the two lines of a double line `gap` either side of it.
struct LineMetrics {
    int stroke;
    int gap;
    int centreX;
    int centreY;
};

LineMetrics lineMetrics(int width, int height) {
    // A ninth of the width, as a PC's 9-pixel cell draws its lines, rounded;
    // the double lines two ninths either side of the single one, apart by at
    // least a pixel, but never so far that they would leave a small cell.
    const int stroke = std::clamp((2 * width + 9) / 18, 1, std::min(width, height));
    const int centreX = (width - stroke) / 2;
    const int centreY = (height - stroke) / 2;
    const int gap = std::min({std::max(stroke + 1, (4 * width + 9) / 18), centreX, centreY});
    return {stroke, gap, centreX, centreY};
}

// Where one line of an arm that runs toward the right or bottom edge starts,
// in gaps from the centre line (-1, 0, +1), so that the lines of a glyph meet
// as a box-drawing font joins them.  `across` holds the arms either side of
// this one (up and down for a horizontal arm), `side` which of them this line
// is nearer (-1, 0, +1).
int armStart(int weight, std::array<int, 2> across, int side) {
    if (weight == 1) {
        if (across[0] == 2 && across[1] == 2) {
            return 1;  // stops at the near line of a double
        }
        return across[0] == 2 || across[1] == 2 ? -1 : 0;  // or reaches the far line of one
    }
    const int beside = across[side < 0 ? 0 : 1];
    return beside == 2 ? 1 : beside == 1 ? 0 : -1;  // inner corner, junction, outer corner
}

void addRect(GlyphShape& shape, CellRect rect) {
    if (rect.width > 0 && rect.height > 0) {
        shape.rects[static_cast<std::size_t>(shape.count++)] = rect;
    }
}

// The block and shade glyphs: ░ ▒ ▓ █ fill the cell in one to four quarters of
// the colour, ▄ ▌ ▐ ▀ a half of it in full.
void addBlock(GlyphShape& shape, std::uint8_t code, int width, int height) {
    switch (code) {
        case 176:
        case 177:
        case 178:
            addRect(shape, {0, 0, width, height, code - FirstShade + 1});
            break;
        case 219:
            addRect(shape, {0, 0, width, height});
            break;
        case 220:
            addRect(shape, {0, height / 2, width, height - height / 2});
            break;
        case 221:
            addRect(shape, {0, 0, width / 2, height});
            break;
        case 222:
            addRect(shape, {width / 2, 0, width - width / 2, height});
            break;
        case 223:
            addRect(shape, {0, 0, width, height / 2});
            break;
        default:
            break;
    }
}

void addLines(GlyphShape& shape, LineArms arms, int width, int height) {
    const LineMetrics m = lineMetrics(width, height);
    struct Arm {
        int weight;
        std::array<int, 2> across;
        bool horizontal;
        bool towardEnd;  // toward the right or bottom edge
    };
    const std::array<Arm, 4> all{{
        {arms.right, {arms.up, arms.down}, true, true},
        {arms.left, {arms.up, arms.down}, true, false},
        {arms.down, {arms.left, arms.right}, false, true},
        {arms.up, {arms.left, arms.right}, false, false},
    }};
    for (const Arm& arm : all) {
        const int centre = arm.horizontal ? m.centreX : m.centreY;
        const int length = arm.horizontal ? width : height;
        for (const int side : {-1, 0, 1}) {
            if ((arm.weight == 1) != (side == 0) || arm.weight == 0) {
                continue;
            }
            const int at = (arm.horizontal ? m.centreY : m.centreX) + side * m.gap;
            const int start = centre + armStart(arm.weight, arm.across, side) * m.gap;
            // An arm toward the left or top edge is the mirror image about
            // the centre line.
            const int from = arm.towardEnd ? start : 0;
            const int to = arm.towardEnd ? length : 2 * centre + m.stroke - start;
            addRect(shape, arm.horizontal ? CellRect{from, at, to - from, m.stroke}
                                          : CellRect{at, from, m.stroke, to - from});
        }
    }
}

}  // namespace

const char* cssColour(int colour) {
    return Palette[static_cast<std::size_t>(colour & 15)];
}

LineArms lineArms(std::uint8_t code) {
    if (code < FirstBoxCode || code >= FirstBoxCode + BoxTable.size()) {
        return {};
    }
    return BoxTable[code - FirstBoxCode];
}

bool isLineOrBlockGlyph(std::uint8_t code) {
    return code >= FirstShade && code <= LastBlockCode;
}

GlyphShape glyphShape(std::uint8_t code, int width, int height) {
    GlyphShape shape;
    if (!isLineOrBlockGlyph(code) || width < 1 || height < 1) {
        return shape;
    }
    const LineArms arms = lineArms(code);
    if (arms == LineArms{}) {
        addBlock(shape, code, width, height);
    } else {
        addLines(shape, arms, width, height);
    }
    return shape;
}

}  // namespace cascadix
