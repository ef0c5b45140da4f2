// What every display decides alike, whatever paints it: the notice once per
// size while the display is too small, otherwise the changed cells (with the
// neighbours a changed line or block glyph may have left its edge on), whether a
// new picture starts from an erased display, the cursor as last sent, and the
// beeps.  Pure: each frame turns a screen model and the display's size into
// one update, which a terminal renderer, a console or a page paints.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "display/shown_screen.h"
#include "display/size_notice.h"
#include "screen/text_screen.h"

namespace cascadix {

// One frame for a display to paint, valid until the next frame.
struct FrameUpdate {
    // How the display is to be erased before the runs are painted.
    enum class Erase : std::uint8_t {
        None,
        // Every cell blank in `blank`: a new picture on a display of exactly
        // the screen's size, so that only the cells that are not blank follow.
        ToBlank,
        // Blank in the display's own colours (beyond the screen they stay as
        // the user had them); every cell of the screen follows.
        Clear,
    };

    // The too-small notice is (newly) due: the display is cleared in its own
    // colours, the cursor hidden, and these lines shown instead of the screen.
    bool showNotice = false;
    std::span<const NoticeLine> notice;
    Erase erase = Erase::None;
    CellAttribute blank = Normal;  // for Erase::ToBlank
    // The cells to write, as Display::shown() holds them (every row whole
    // for a new picture, where the painter paints new pictures whole);
    // nothing while the display is too small.
    std::span<const ChangedRun> runs;
    // While the screen is shown: where the cursor is wanted and whether it
    // shows, and whether its visibility must be sent (it changed, or the
    // display's is not known).
    bool screenShown = false;
    bool cursorVisible = false;
    ScreenPosition cursorAt{};
    bool sendVisibility = false;
    int beeps = 0;
};

// Where the anti-aliased edge of a line or block glyph that a display draws
// to its cell's edge may fall.
enum class GlyphEdges : std::uint8_t {
    // On the cells beside it that were drawn in one run with it, in its
    // colours: a terminal draws each run of one pen clipped to its cells, so
    // a neighbour in other colours never gets the edge, and a glyph written
    // again on its own (in other colours too) leaves the edge its run put on
    // them (xterm).
    WithinItsRun,
    // On either cell beside it, whatever its colours: the display draws
    // glyphs unclipped (the Windows console).
    OnEitherNeighbour,
};

class Display {
  public:
    // Forget what the display shows: the next frame paints everything and
    // sends the cursor's visibility (a notice again where one is due).  For
    // the start, after a resize and after a hand-back.
    void invalidate();
    // The program runs inside tmux, whose status line takes a row of the
    // window: the too-small notice says so when the display is a row short.
    void setInsideTmux(bool inside);
    // What the too-small notice calls the display; a terminal unless told.
    void setDisplayName(DisplayName name);
    // Whether an erase blanks the display in the colours it is given (a
    // terminal with back-colour erase, a console, a page); where it does not,
    // a new picture is cleared in the display's own colours and painted whole.
    void setErasesInPenColours(bool erases) { erasesInPenColours_ = erases; }
    // Where this display's glyph edges fall; WithinItsRun unless told.
    void setGlyphEdges(GlyphEdges edges) { glyphEdges_ = edges; }
    // Whether the painter paints every cell of a new picture, as one that
    // cannot erase must (a page's canvas, a console's cells): its runs are
    // then every row whole, whatever the erase.  Off unless told: a terminal
    // erases, and is given only the cells that are not blank.
    void setPaintsNewPicturesWhole(bool whole) { paintsNewPicturesWhole_ = whole; }

    // The update that makes the display show `screen` at `size`, with
    // `beeps` to sound.
    const FrameUpdate& frame(const TextScreen& screen, int beeps, TerminalSize size);

    // The cells as the last frame left them.
    const ShownScreen& shown() const { return shown_; }
    // True while the display shows the too-small notice instead of the screen.
    bool showingNotice() const { return noticeFor_.has_value(); }

  private:
    void erase(const TextScreen& screen, TerminalSize size);
    std::span<const ChangedRun> withOverhangs(std::span<const ChangedRun> runs);
    bool edgeLiesBeside(int row, int column, int beside) const;

    ShownScreen shown_;
    // The line, shade or block glyph each cell was last drawn with, in the
    // colours it was drawn in; character 0 where the cell shows none.
    std::array<ShownCell, TextScreen::CellCount> edgeGlyphs_{};
    std::vector<ChangedRun> widened_;
    std::vector<NoticeLine> notice_;
    std::optional<bool> cursorShown_;  // as last sent; unknown after a hand-back or the notice
    std::optional<TerminalSize> noticeFor_;    // size the notice was drawn for
    std::optional<std::uint32_t> clearsSeen_;  // the model's clear count last drawn
    bool insideTmux_ = false;
    DisplayName name_ = DisplayName::Terminal;
    bool erasesInPenColours_ = true;
    GlyphEdges glyphEdges_ = GlyphEdges::WithinItsRun;
    bool paintsNewPicturesWhole_ = false;
    std::array<ChangedRun, TextScreen::Rows> wholeRows_{};
    FrameUpdate update_;
};

}  // namespace cascadix
