// The comparison of a frame with what the display shows, row by row.
#include "shown_screen.h"

namespace cascadix {

std::span<const ChangedRun> ShownScreen::update(const TextScreen& screen) {
    runs_.clear();
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        int runStart = 0;  // 0: not in a run
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            ShownCell& shown = cells_[TextScreen::cellIndex(r, c)];
            const ShownCell wanted = shownForm(screen.cell(r, c));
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
    return runs_;
}

}  // namespace cascadix
