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

#include "display/display.h"
#include "display/shown_screen.h"
#include "display/size_notice.h"
#include "screen/text_screen.h"
#include "terminal/frame_plan.h"
#include "terminal/terminal_bytes.h"

namespace cascadix {

// The bytes that hand the terminal back as it was found: the cursor in the
// terminal's own shape again when the underline was set since it was taken.
constexpr std::string_view handBackSequence(bool cursorShapeSet) {
    return cursorShapeSet ? sequence::HandBackWithShape : sequence::HandBack;
}

// The output side of a terminal session: the painter of the display's frame
// updates in bytes.  Assumes output processing is off (no newline
// translation) and that the terminal speaks UTF-8 and the usual ANSI/xterm
// sequences.
class Renderer {
  public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Forget what the terminal shows, its colours and where its cursor is;
    // the next frame repaints everything.  For the start, and after a resize.
    void invalidate();
    // The terminal has been handed back (handBackSequence sent): forget the
    // cursor's shape and visibility too.  For a suspend.
    void handedBack();
    // The program runs inside tmux, whose status line takes a row of the
    // window: the too-small notice says so whenever rows are missing.
    void setInsideTmux(bool inside);
    // What the terminal can do: REP is sent only where it has it, and an
    // erase's colours are relied on only where it has back-colour erase.
    void setAbilities(TerminalAbilities abilities);
    // Whether the cursor may be given the display's underline shape: only
    // where the shape it had can be given back (yes until told otherwise).
    void setMayShapeCursor(bool may) { mayShapeCursor_ = may; }

    // Appends the frame that makes the terminal show `screen`, then `beeps`
    // BEL bytes: the display's update (see Display) in bytes.  The cells it
    // names are sent (with unchanged ones between where that is shorter than
    // a move), in the fewest bytes the planned moves, colour changes and
    // repeats allow.
    void render(const TextScreen& screen, int beeps, TerminalSize size, std::string& out);
    std::string render(const TextScreen& screen, int beeps, TerminalSize size);

    // The underline cursor has been set since the terminal was taken (see
    // handBackSequence).
    bool cursorShapeSet() const { return shapeSet_; }
    // True while the terminal shows the too-small notice.
    bool showingNotice() const { return display_.showingNotice(); }

    // The changed cells of the last frame: the bytes their plan was searched
    // to cost, and the bytes it sent.
    struct PlanBytes {
        int planned = 0;
        std::size_t sent = 0;
    };
    PlanBytes lastPlan() const { return lastPlan_; }

  private:
    void clearTerminal(std::string& out);
    void erase(const FrameUpdate& update, std::string& out);
    void renderNotice(std::span<const NoticeLine> notice, std::string& out);
    void renderCursor(const FrameUpdate& update, std::string& out);
    void moveTo(ScreenPosition to, std::string& out);
    void setPen(TerminalPen pen, std::string& out);
    void drawChanges(std::span<const ChangedRun> runs, std::string& out);

    Display display_;
    const ShownScreen& shown_ = display_.shown();  // the cells the plan writes
    std::optional<TerminalPen> pen_;               // unknown after a clear
    TerminalCursor cursor_;
    bool shapeSet_ = false;
    bool mayShapeCursor_ = true;

    FramePlanner planner_;
    PlanBytes lastPlan_;
};

}  // namespace cascadix
