// Frame rendering: the display's update painted in bytes: the erase that
// starts a new picture, the too-small notice, the cursor; the changed cells
// go to the frame planner.
#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <span>

namespace cascadix {

void Renderer::setInsideTmux(bool inside) {
    display_.setInsideTmux(inside);
}

void Renderer::setAbilities(TerminalAbilities abilities) {
    display_.setErasesInPenColours(abilities.backColourErase);
    planner_.setAbilities(abilities);
}

// Display, pen and cursor are forgotten together: with no pen, writePenChange sends a full reset,
// and from an unknown cursor the first move is an absolute CUP.
void Renderer::invalidate() {
    display_.invalidate();
    pen_.reset();
    cursor_ = {};
}

void Renderer::handedBack() {
    invalidate();
    // Lets renderCursor send the underline again, and cursorShapeSet() report false until it does.
    shapeSet_ = false;
}

// Clears in the terminal's own colours: beyond the 80x25 screen it stays as
// the user had it.
void Renderer::clearTerminal(std::string& out) {
    out += sequence::Clear;
    // The terminal's own colours fit no TerminalPen, so the pen becomes unknown rather than a
    // default one.
    pen_.reset();
    cursor_ = {TerminalCursor::Kind::At, {1, 1}};
}

// The erase takes the pen's background, and no reverse video.
void Renderer::erase(const FrameUpdate& update, std::string& out) {
    if (update.erase == FrameUpdate::Erase::Clear) {
        clearTerminal(out);
    } else if (update.erase == FrameUpdate::Erase::ToBlank) {
        // Must come before the erase, which fills the cells with the background then in force.
        setPen(plainPen(update.blank), out);
        out += sequence::EraseDisplay;
        // EraseDisplay blanks row 1, feeds a line and erases from there, so the cursor ends at (2,
        // 1), not home.
        cursor_ = {TerminalCursor::Kind::At, {2, 1}};
    }
}

void Renderer::setPen(TerminalPen pen, std::string& out) {
    ByteString sink(out);
    writePenChange(sink, pen_, pen);
    pen_ = pen;
}

void Renderer::moveTo(ScreenPosition to, std::string& out) {
    ByteString sink(out);
    // From (2, 1) to (2, 5), for example, CHA takes 4 bytes and CUP 6, so CHA is sent.
    writeShortestMove(sink, cursor_, to);
    cursor_ = {TerminalCursor::Kind::At, to};
}

void Renderer::renderNotice(std::span<const NoticeLine> notice, std::string& out) {
    clearTerminal(out);
    out += sequence::HideCursor;
    for (const NoticeLine& line : notice) {
        ByteString sink(out);
        writeCursorPositionInFull(sink, {line.row, line.column});
        sink.put(line.text);
    }
    // The cursor is not tracked through the notice's text, so the next move may not be relative.
    cursor_ = {};
}

void Renderer::renderCursor(const FrameUpdate& update, std::string& out) {
    if (update.cursorVisible) {
        moveTo(update.cursorAt, out);
        if (!shapeSet_ && mayShapeCursor_) {
            out += sequence::UnderlineCursor;
            shapeSet_ = true;
        }
        if (update.sendVisibility) {
            out += sequence::ShowCursor;
        }
    } else if (update.sendVisibility) {
        out += sequence::HideCursor;
    }
}

void Renderer::drawChanges(std::span<const ChangedRun> runs, std::string& out) {
    // `out` may already hold the erase, which must not count as bytes of the plan.
    const std::size_t before = out.size();
    lastPlan_.planned = planner_.plan(shown_, runs, pen_, cursor_);
    planner_.send(shown_, pen_, cursor_, out);
    lastPlan_.sent = out.size() - before;
}

void Renderer::render(const TextScreen& screen, int beeps, TerminalSize size, std::string& out) {
    const FrameUpdate& update = display_.frame(screen, beeps, size);
    if (update.showNotice) {
        renderNotice(update.notice, out);
    }
    if (update.screenShown) {
        // Comes first because it leaves the pen and cursor that the plan starts from.
        erase(update, out);
        drawChanges(update.runs, out);
        // Comes last because drawing cells moves the cursor.
        renderCursor(update, out);
    }
    out.append(static_cast<std::size_t>(update.beeps), sequence::Bell);
}

std::string Renderer::render(const TextScreen& screen, int beeps, TerminalSize size) {
    std::string out;
    render(screen, beeps, size, out);
    return out;
}

}  // namespace cascadix
