// The display policy every front end shares: notice or picture, the erase
// that starts a new picture, the neighbours a glyph that gives way must have
// written again, and the cursor's visibility as last sent.
#include "display/display.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "screen/glyphs.h"

namespace cascadix {
namespace {

// Box lines, shades and blocks (U+2500 to U+259F, E2 94 80 to E2 96 9F in
// UTF-8): fonts draw them to the cell's very edge, and some displays (xterm
// with an outline font, the Windows console with some fonts) put their
// anti-aliased edge a pixel into the cells beside it.
bool overhanging(std::uint8_t code) {
    return isLineOrBlockGlyph(code);
}

}  // namespace

void Display::invalidate() {
    shown_.invalidate();
    noticeFor_.reset();
}

void Display::setInsideTmux(bool inside) {
    insideTmux_ = inside;
    noticeFor_.reset();
}

void Display::setDisplayName(DisplayName name) {
    name_ = name;
    noticeFor_.reset();
}

const FrameUpdate& Display::frame(const TextScreen& screen, int beeps, TerminalSize size) {
    update_ = FrameUpdate{};
    update_.beeps = std::max(beeps, 0);
    if (!size.fitsScreen()) {
        if (noticeFor_ != size) {
            notice_ = sizeNotice(size, insideTmux_, name_);
            update_.showNotice = true;
            update_.notice = notice_;
        }
        noticeFor_ = size;
        shown_.invalidate();
        return update_;
    }
    noticeFor_.reset();
    const bool newPicture = clearsSeen_ != screen.clearCount();
    clearsSeen_ = screen.clearCount();
    if (!shown_.valid()) {
        cursorShown_.reset();
    }
    const bool erased = !shown_.valid() || newPicture;
    if (erased) {
        erase(screen, size);
    }
    std::span<const ChangedRun> changed = shown_.update(screen);
    if (erased && paintsNewPicturesWhole_) {
        for (int row = 1; row <= TextScreen::Rows; ++row) {
            wholeRows_[static_cast<std::size_t>(row - 1)] = {row, 1, TextScreen::Columns};
        }
        changed = wholeRows_;
    }
    update_.runs = withOverhangs(changed);
    update_.screenShown = true;
    update_.cursorVisible = screen.cursorVisible();
    update_.cursorAt = screen.cursorPosition();
    update_.sendVisibility = cursorShown_ != update_.cursorVisible;
    cursorShown_ = update_.cursorVisible;
    return update_;
}

// A new picture starts from an erased display, so that no trace of the old
// one is left beside the cells drawn (some displays leave the overhanging
// edges of a glyph on a neighbour that is not written again), and only the
// cells that are not blank are painted.  The erase is done in the colours
// most blanks need.  Beyond an 80x25 screen the display must stay in its own
// colours, and a display whose erase blanks in its own colours whatever the
// pen (a terminal without back-colour erase) cannot be erased in others:
// there it is cleared in its own colours, and every cell is painted.
void Display::erase(const TextScreen& screen, TerminalSize size) {
    edgeGlyphs_.fill({0, Normal});
    if (size != TerminalSize{TextScreen::Columns, TextScreen::Rows} || !erasesInPenColours_) {
        update_.erase = FrameUpdate::Erase::Clear;
        shown_.invalidate();
        return;
    }
    std::array<int, AttributeCount> blanks{};  // by packed attribute
    for (const Cell& cell : screen.cells()) {
        const ShownCell shown = shownForm(cell);
        if (shown.character == ' ') {
            ++blanks[static_cast<std::size_t>(packedAttribute(shown.attribute))];
        }
    }
    const auto most = std::max_element(blanks.begin(), blanks.end()) - blanks.begin();
    update_.erase = FrameUpdate::Erase::ToBlank;
    update_.blank = unpackedAttribute(static_cast<int>(most));
    shown_.fill({' ', update_.blank});
}

// The cell showed a line or block glyph, now shows something else (another
// character, or the same glyph in other colours, drawn on its own), and the
// glyph's edge may lie on the unchanged cell at `beside`: where the display
// clips each run, only if that cell was drawn in one run with it, which is
// in the glyph's colours.
bool Display::edgeLiesBeside(int row, int column, int beside) const {
    const ShownCell drawn = edgeGlyphs_[TextScreen::cellIndex(row, column)];
    if (drawn.character == 0 || drawn == shown_.at(row, column)) {
        return false;
    }
    return glyphEdges_ == GlyphEdges::OnEitherNeighbour ||
           shown_.at(row, beside).attribute == drawn.attribute;
}

// A display repaints only the cells it is given.  When a cell whose glyph
// reached into a neighbour's pixels changes, the neighbour keeps them unless
// it is written again: each changed run whose first or last cell was such a
// glyph takes in the unchanged cell beyond it where the edge may lie (the
// cells within a run are written anyway).  Runs that come to touch are
// joined.
std::span<const ChangedRun> Display::withOverhangs(std::span<const ChangedRun> runs) {
    widened_.clear();
    for (const ChangedRun& run : runs) {
        ChangedRun wide = run;
        if (run.first > 1 && edgeLiesBeside(run.row, run.first, run.first - 1)) {
            --wide.first;
        }
        if (run.last < TextScreen::Columns && edgeLiesBeside(run.row, run.last, run.last + 1)) {
            ++wide.last;
        }
        for (int c = run.first; c <= run.last; ++c) {
            const ShownCell now = shown_.at(run.row, c);
            edgeGlyphs_[TextScreen::cellIndex(run.row, c)] =
                overhanging(now.character) ? now : ShownCell{0, Normal};
        }
        if (!widened_.empty() && widened_.back().row == wide.row &&
            widened_.back().last + 1 >= wide.first) {
            widened_.back().last = std::max(widened_.back().last, wide.last);
        } else {
            widened_.push_back(wide);
        }
    }
    return widened_;
}

}  // namespace cascadix
