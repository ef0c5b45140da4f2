// The comparison of a frame with what the display shows, row by row, and
// within a row that changed, eight cells at a time where the model has not.
#include "display/shown_screen.h"

#include <cstring>
#include <type_traits>

namespace cascadix {
namespace {

static_assert(std::has_unique_object_representations_v<Cell>, "cells compare as bytes");

// A row of the model is compared in blocks of this many cells first: a
// block that has not changed shows as it did, and only the cells of a block
// that has are looked at one by one.
constexpr int BlockCells = 8;
static_assert(TextScreen::Columns % BlockCells == 0);

bool sameCells(const Cell* a, const Cell* b, std::size_t count) {
    return std::memcmp(a, b, sizeof(Cell) * count) == 0;
}

}  // namespace

std::span<const ChangedRun> ShownScreen::update(const TextScreen& screen) {
    runs_.clear();
    // While the model last shown is known, a cell of it that has not changed
    // shows as it did.
    const bool modelUsable = valid_ && modelKnown_;
    const Cell* now = screen.cells().data();
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        const std::size_t rowStart = TextScreen::cellIndex(r, 1);
        if (modelUsable && sameCells(&model_[rowStart], now + rowStart, TextScreen::Columns)) {
            continue;
        }
        int runStart = 0;  // 0: not in a run
        const auto endRun = [&](int last) {
            if (runStart != 0) {
                runs_.push_back({r, runStart, last});
            }
            runStart = 0;
        };
        for (int block = 1; block <= TextScreen::Columns; block += BlockCells) {
            const std::size_t blockStart = rowStart + static_cast<std::size_t>(block - 1);
            if (modelUsable && sameCells(&model_[blockStart], now + blockStart, BlockCells)) {
                endRun(block - 1);
                continue;
            }
            for (int c = block; c < block + BlockCells; ++c) {
                const std::size_t i = rowStart + static_cast<std::size_t>(c - 1);
                ShownCell& shown = cells_[i];
                const bool same = modelUsable && sameCells(&model_[i], now + i, 1);
                const ShownCell wanted = same ? shown : shownForm(now[i]);
                if (valid_ && shown == wanted) {
                    endRun(c - 1);
                    continue;
                }
                shown = wanted;
                if (runStart == 0) {
                    runStart = c;
                }
            }
        }
        endRun(TextScreen::Columns);
        std::memcpy(&model_[rowStart], now + rowStart, sizeof(Cell) * TextScreen::Columns);
    }
    valid_ = true;
    modelKnown_ = true;
    return runs_;
}

}  // namespace cascadix
