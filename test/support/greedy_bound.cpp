// The greedy bound, counted cell by cell.
#include "support/greedy_bound.h"

#include "screen/cp437.h"

namespace cascadix::testing {
namespace {

std::size_t digits(int n) {
    std::size_t d = 1;
    for (; n >= 10; n /= 10) {
        ++d;
    }
    return d;
}

// ESC [ row ; col H
std::size_t cursorAddress(int row, int column) {
    return 4 + digits(row) + digits(column);
}

// ESC [ fg ; bg m, with the codes 30-37 or 90-97 and 40-47.
std::size_t selectGraphics(CellAttribute a) {
    const int foreground = a.foreground < 8 ? 30 + a.foreground : 90 + a.foreground - 8;
    return 4 + digits(foreground) + digits(40 + a.background);
}

constexpr std::size_t CursorVisibility = 6;  // ESC [ ? 25 h or l

// What a cell shows, written out here rather than taken from the renderer.
Cell visible(Cell cell) {
    const CellAttribute a = cell.attribute;
    if (a.foreground != a.background) {
        return cell;
    }
    return {' ', {static_cast<std::uint8_t>(a.background == 0 ? 7 : 0), a.background}};
}

// A line, shade or block glyph that changes, in character or in colours: its
// edge may lie on the cells beside it.
bool changesWithEdge(const TextScreen& before, const TextScreen& after, int r, int c) {
    if (c < 1 || c > TextScreen::Columns) {
        return false;
    }
    const Cell was = visible(before.cell(r, c));
    return was.character >= 0xB0 && was.character <= 0xDF && was != visible(after.cell(r, c));
}

}  // namespace

std::size_t greedyFrameBytes(const TextScreen& before, const TextScreen& after, int beeps) {
    std::size_t bytes = 0;
    bool penKnown = false;
    CellAttribute pen{};
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        bool inRun = false;
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            const Cell want = visible(after.cell(r, c));
            if (want == visible(before.cell(r, c)) && !changesWithEdge(before, after, r, c - 1) &&
                !changesWithEdge(before, after, r, c + 1)) {
                inRun = false;
                continue;
            }
            if (!inRun) {
                bytes += cursorAddress(r, c);
            }
            inRun = true;
            if (!penKnown || pen != want.attribute) {
                bytes += selectGraphics(want.attribute);
            }
            penKnown = true;
            pen = want.attribute;
            bytes += glyphUtf8(want.character).size();
        }
    }
    bytes += static_cast<std::size_t>(beeps);
    if (before.cursorVisible() != after.cursorVisible()) {
        bytes += CursorVisibility;
    }
    if (after.cursorVisible()) {
        const ScreenPosition at = after.cursorPosition();
        bytes += cursorAddress(at.row, at.column);
    }
    return bytes;
}

}  // namespace cascadix::testing
