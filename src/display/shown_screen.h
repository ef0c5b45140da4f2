// What a display shows, cell by cell, and the runs of cells in which a new
// frame of the screen model differs from it.  Every front end draws through
// it: the terminal renderer encodes the runs as bytes, a console or a page
// paints them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "screen/text_screen.h"

namespace cascadix {

// A cell as the display shows it.  Text in its own background colour is shown
// as a blank, so that no font or theme can make a Hidden character visible;
// the blank takes the visible pen on that background, so that it needs no
// colour change of its own.
struct ShownCell {
    std::uint8_t character = ' ';
    CellAttribute attribute = Normal;
    friend constexpr bool operator==(ShownCell, ShownCell) = default;
};

constexpr ShownCell shownForm(Cell cell) {
    const CellAttribute a = cell.attribute;
    if (a.foreground == a.background) {
        return {' ', {static_cast<std::uint8_t>(a.background == 0 ? 7 : 0), a.background}};
    }
    return {cell.character, a};
}

// Columns `first` to `last` of one row, both counted from 1.
struct ChangedRun {
    int row = 1;
    int first = 1;
    int last = 1;
    friend constexpr bool operator==(ChangedRun, ChangedRun) = default;
};

class ShownScreen {
  public:
    // Forget what the display shows: the next update changes every cell.
    void invalidate() {
        valid_ = false;
        modelKnown_ = false;
    }
    bool valid() const { return valid_; }
    // The display has been erased to `blank` in every cell.
    void fill(ShownCell blank) {
        cells_.fill(blank);
        valid_ = true;
        modelKnown_ = false;
    }

    const ShownCell& at(int row, int column) const {
        return cells_[TextScreen::cellIndex(row, column)];
    }

    // The runs of consecutive cells in which `screen` differs from what is
    // shown, row by row and left to right (while nothing is known, every row
    // whole), which are then taken as shown.  The span lives until the next
    // update.
    std::span<const ChangedRun> update(const TextScreen& screen);

  private:
    std::array<ShownCell, TextScreen::CellCount> cells_{};
    bool valid_ = false;
    // The model the cells were last taken from: a row of it that has not
    // changed needs no comparison cell by cell.
    std::array<Cell, TextScreen::CellCount> model_{};
    bool modelKnown_ = false;
    std::vector<ChangedRun> runs_;
};

}  // namespace cascadix
