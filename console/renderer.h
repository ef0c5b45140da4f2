// Frame rendering for a terminal: what the terminal shows, its colours and its
// cursor, and the frames that turn it into what the screen model holds,
// planned by the frame planner.  Pure: it returns bytes; the front end writes
// them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame_plan.h"
#include "shown_screen.h"
#include "size_notice.h"
#include "terminal_bytes.h"
#include "text_screen.h"

namespace cascadix {

// The output side of a terminal session.  Assumes output processing is off
// (no newline translation) and that the terminal speaks UTF-8 and the usual
// ANSI/xterm sequences.
class Renderer {
  public:
    // Forget what the terminal shows, its colours and where its cursor is;
    // the next frame repaints everything.  For the start, and after a resize.
    void invalidate();
    // The terminal has been handed back (one of the hand-back sequences
    // sent): forget the cursor's shape and visibility too.  For a suspend.
    void handedBack();
    // The program runs inside tmux, whose status line takes a row of the
    // window: the too-small notice says so whenever rows are missing.
    void setInsideTmux(bool inside);
    // What the terminal can do: REP is sent only where it has it, and an
    // erase's colours are relied on only where it has back-colour erase.
    void setAbilities(TerminalAbilities abilities);

    // Appends the frame that makes the terminal show `screen`, then `beeps`
    // BEL bytes.  Only cells that differ from what is shown are sent (with
    // unchanged ones between where that is shorter than a move), in the
    // fewest bytes the planned moves, colour changes and repeats allow.
    // Where a line or block glyph gives way, the unchanged cells beside it
    // are written again too (see withOverhangs).  A model cleared since the
    // last frame is a new picture: the terminal is erased first.  A terminal
    // smaller than 80x25 gets a short centred notice instead, once per size.
    void render(const TextScreen& screen, int beeps, TerminalSize size, std::string& out);
    std::string render(const TextScreen& screen, int beeps, TerminalSize size);

    // The underline cursor has been set since the terminal was taken.
    bool cursorShapeSet() const { return shapeSet_; }
    // The bytes that hand the terminal back as it was found after what has
    // been sent so far: one of the two constant hand-back sequences.
    std::string_view handBackSequence() const {
        return shapeSet_ ? sequence::HandBackWithShape : sequence::HandBack;
    }

    // The changed cells of the last frame: the bytes their plan was searched
    // to cost, and the bytes it sent.
    struct PlanBytes {
        int planned = 0;
        std::size_t sent = 0;
    };
    PlanBytes lastPlan() const { return lastPlan_; }

  private:
    void clearTerminal(std::string& out);
    void erase(const TextScreen& screen, TerminalSize size, std::string& out);
    void renderNotice(TerminalSize size, std::string& out);
    void renderCursor(const TextScreen& screen, std::string& out);
    void moveTo(ScreenPosition to, std::string& out);
    void setPen(TerminalPen pen, std::string& out);
    std::span<const ChangedRun> withOverhangs(std::span<const ChangedRun> runs);
    bool edgeGivesWay(int row, int column) const;
    void drawChanges(std::span<const ChangedRun> runs, std::string& out);

    ShownScreen shown_;
    // The line, shade or block glyph each cell was last drawn with, 0 for none.
    std::array<std::uint8_t, TextScreen::CellCount> edgeGlyphs_{};
    std::vector<ChangedRun> widened_;
    std::optional<TerminalPen> pen_;  // unknown after a clear
    TerminalCursor cursor_;
    std::optional<bool> cursorShown_;
    bool shapeSet_ = false;
    std::optional<TerminalSize> noticeFor_;    // size the notice was drawn for
    std::optional<std::uint32_t> clearsSeen_;  // the model's clear count last drawn
    bool insideTmux_ = false;
    TerminalAbilities abilities_;

    FramePlanner planner_;
    PlanBytes lastPlan_;
};

}  // namespace cascadix
