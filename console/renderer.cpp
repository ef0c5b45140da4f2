// Frame rendering: what the terminal shows and holds, the erase that starts a
// new picture, the cells beside a line that gives way, the cursor, and the
// too-small notice; the changed cells go to the frame planner.
#include "renderer.h"

#include <algorithm>
#include <array>
#include <span>

#include "cp437.h"
#include "glyphs.h"

namespace cascadix {
namespace {

// Box lines, shades and blocks (U+2500 to U+259F, E2 94 80 to E2 96 9F in
// UTF-8): fonts draw them to the cell's very edge, and some terminals (xterm
// with an outline font) put their anti-aliased edge a pixel into the cells
// beside it.
bool overhanging(std::uint8_t code) {
    return isLineOrBlockGlyph(code);
}

}  // namespace

void Renderer::setInsideTmux(bool inside) {
    insideTmux_ = inside;
    noticeFor_.reset();
}

void Renderer::setAbilities(TerminalAbilities abilities) {
    abilities_ = abilities;
    planner_.setAbilities(abilities);
}

void Renderer::invalidate() {
    shown_.invalidate();
    noticeFor_.reset();
    pen_.reset();
    cursor_ = {};
}

void Renderer::handedBack() {
    invalidate();
    cursorShown_.reset();
    shapeSet_ = false;
}

// Clears in the terminal's own colours: beyond the 80x25 screen it stays as
// the user had it.
void Renderer::clearTerminal(std::string& out) {
    out += sequence::Clear;
    pen_.reset();
    cursor_ = {TerminalCursor::Kind::At, {1, 1}};
}

// A new picture starts from an erased display, so that no trace of the old
// one is left beside the cells drawn (some terminals leave the overhanging
// edges of a glyph on a neighbour that is not written again), and only the
// cells that are not blank are sent.  The erase takes the pen's background,
// so it is done in the colours most blanks need.  Beyond an 80x25 screen the
// terminal must stay in its own colours, and a terminal without back-colour
// erase blanks in its own colours whatever the pen: there it is erased in
// those, and every cell is drawn.
void Renderer::erase(const TextScreen& screen, TerminalSize size, std::string& out) {
    if (size != TerminalSize{TextScreen::Columns, TextScreen::Rows} ||
        !abilities_.backColourErase) {
        clearTerminal(out);
        shown_.invalidate();
        edgeGlyphs_.fill(0);
        return;
    }
    std::array<int, 256> blanks{};  // by attribute: foreground * 16 + background
    for (const Cell& cell : screen.cells()) {
        const ShownCell shown = shownForm(cell);
        if (shown.character == ' ') {
            ++blanks[shown.attribute.foreground * 16U + shown.attribute.background];
        }
    }
    const auto most =
        static_cast<unsigned>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
    const CellAttribute blank{static_cast<std::uint8_t>(most / 16),
                              static_cast<std::uint8_t>(most % 16)};
    setPen(plainPen(blank), out);  // the erase takes no reverse video
    out += sequence::EraseDisplay;
    shown_.fill({' ', blank});
    edgeGlyphs_.fill(0);
}

void Renderer::setPen(TerminalPen pen, std::string& out) {
    ByteString sink(out);
    writePenChange(sink, pen_, pen);
    pen_ = pen;
}

void Renderer::moveTo(ScreenPosition to, std::string& out) {
    ByteString sink(out);
    writeShortestMove(sink, cursor_, to);
    cursor_ = {TerminalCursor::Kind::At, to};
}

void Renderer::renderNotice(TerminalSize size, std::string& out) {
    clearTerminal(out);
    out += sequence::HideCursor;
    cursorShown_ = false;
    for (const NoticeLine& line : sizeNotice(size, insideTmux_)) {
        ByteString sink(out);
        writeCursorPositionInFull(sink, {line.row, line.column});
        sink.put(line.text);
    }
    cursor_ = {};
}

void Renderer::renderCursor(const TextScreen& screen, std::string& out) {
    if (screen.cursorVisible()) {
        moveTo(screen.cursorPosition(), out);
        if (!shapeSet_) {
            out += sequence::UnderlineCursor;
        }
        shapeSet_ = true;
        if (cursorShown_ != true) {
            out += sequence::ShowCursor;
        }
        cursorShown_ = true;
    } else if (cursorShown_ != false) {
        out += sequence::HideCursor;
        cursorShown_ = false;
    }
}

// The glyph drawn in the cell had an edge that may lie on its neighbours, and
// the cell now shows another character.  The same glyph drawn again in other
// colours puts its edge on the same pixels, so a change of colours alone
// leaves nothing behind.
bool Renderer::edgeGivesWay(int row, int column) const {
    const std::uint8_t drawn = edgeGlyphs_[TextScreen::cellIndex(row, column)];
    return drawn != 0 && drawn != shown_.at(row, column).character;
}

// A terminal repaints only the cells it is sent.  When a glyph that reached
// into a neighbour's pixels gives way to another character, the neighbour
// keeps them unless it is written again: each changed run whose first or last
// cell was such a glyph takes in the unchanged cell beyond it (the cells
// within a run are written anyway).  Runs that come to touch are joined.
std::span<const ChangedRun> Renderer::withOverhangs(std::span<const ChangedRun> runs) {
    widened_.clear();
    for (const ChangedRun& run : runs) {
        ChangedRun wide = run;
        if (run.first > 1 && edgeGivesWay(run.row, run.first)) {
            --wide.first;
        }
        if (run.last < TextScreen::Columns && edgeGivesWay(run.row, run.last)) {
            ++wide.last;
        }
        for (int c = run.first; c <= run.last; ++c) {
            const std::uint8_t now = shown_.at(run.row, c).character;
            edgeGlyphs_[TextScreen::cellIndex(run.row, c)] = overhanging(now) ? now : 0;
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

void Renderer::drawChanges(std::span<const ChangedRun> runs, std::string& out) {
    const std::size_t before = out.size();
    lastPlan_.planned = planner_.plan(shown_, runs, pen_, cursor_);
    planner_.send(shown_, pen_, cursor_, out);
    lastPlan_.sent = out.size() - before;
}

void Renderer::render(const TextScreen& screen, int beeps, TerminalSize size, std::string& out) {
    if (!size.fitsScreen()) {
        if (noticeFor_ != size) {
            renderNotice(size, out);
        }
        noticeFor_ = size;
        shown_.invalidate();
    } else {
        noticeFor_.reset();
        const bool newPicture = clearsSeen_ != screen.clearCount();
        clearsSeen_ = screen.clearCount();
        if (!shown_.valid()) {
            cursorShown_.reset();
        }
        if (!shown_.valid() || newPicture) {
            erase(screen, size, out);
        }
        drawChanges(withOverhangs(shown_.update(screen)), out);
        renderCursor(screen, out);
    }
    out.append(static_cast<std::size_t>(std::max(beeps, 0)), sequence::Bell);
}

std::string Renderer::render(const TextScreen& screen, int beeps, TerminalSize size) {
    std::string out;
    render(screen, beeps, size, out);
    return out;
}

}  // namespace cascadix
