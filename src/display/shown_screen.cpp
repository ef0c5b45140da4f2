// The comparison of a frame with what the display shows, row by row.
#include "display/shown_screen.h"

#include <cstring>
#include <type_traits>

namespace cascadix {

static_assert(std::has_unique_object_representations_v<Cell>, "cells compare as bytes");

std::span<const ChangedRun> ShownScreen::update(const TextScreen& screen) {
    runs_.clear();
    constexpr std::size_t RowBytes = sizeof(Cell) * TextScreen::Columns;
    // While the model last shown is known, a cell of it that has not changed
    // shows as it did.
    const bool modelUsable = valid_ && modelKnown_;
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        const std::size_t rowStart = TextScreen::cellIndex(r, 1);
        if (modelUsable &&
            std::memcmp(&model_[rowStart], &screen.cells()[rowStart], RowBytes) == 0) {
            continue;
        }
        int runStart = 0;  // 0: not in a run
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            const std::size_t i = rowStart + static_cast<std::size_t>(c - 1);
            ShownCell& shown = cells_[i];
            const bool same =
                modelUsable && std::memcmp(&model_[i], &screen.cells()[i], sizeof(Cell)) == 0;
            const ShownCell wanted = same ? shown : shownForm(screen.cells()[i]);
            if (valid_ && shown == wanted) {
                if (runStart != 0) {
                    runs_.push_back({r, runStart, c - 1});
                }
                runStart = 0;
                continue;
            }
            shown = wanted;
            if (runStart == 0) {
                runStart = c;
            }
        }
        if (runStart != 0) {
            runs_.push_back({r, runStart, TextScreen::Columns});
        }
    }
    valid_ = true;
    model_ = screen.cells();
    modelKnown_ = true;
    return runs_;
}

}  // namespace cascadix
