// Frame rendering: the changed runs of the frame, reached by the shortest
// cursor move, in colours sent only when they change; and the too-small notice.
#include "renderer.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "cp437.h"

namespace cascadix {
namespace {

void appendNumber(std::string& out, int n) {
    char buffer[12];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, result.ptr);
}

std::size_t digits(int n) {
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// SGR colour codes: 30-37 and 90-97 for the foreground, 40-47 for the background.
int foregroundCode(int colour) {
    return colour < 8 ? 30 + colour : 90 + colour - 8;
}
int backgroundCode(int colour) {
    return 40 + colour;
}

// CSI row ; column H, shortened where the defaults allow.
void appendCursorPosition(std::string& out, ScreenPosition to) {
    out += sequence::Csi;
    if (to.row != 1 || to.column != 1) {
        appendNumber(out, to.row);
    }
    if (to.column != 1) {
        out += ';';
        appendNumber(out, to.column);
    }
    out += sequence::CursorPosition;
}

}  // namespace

void Renderer::invalidate() {
    shown_.invalidate();
    noticeFor_.reset();
}

void Renderer::handedBack() {
    invalidate();
    pen_.reset();
    cursor_.reset();
    cursorShown_.reset();
    shapeSet_ = false;
}

// Clears in the terminal's own colours: beyond the 80x25 screen it stays as
// the user had it.
void Renderer::clearTerminal(std::string& out) {
    out += sequence::Clear;
    pen_.reset();
    cursor_ = ScreenPosition{1, 1};
}

void Renderer::setPen(CellAttribute a, std::string& out) {
    if (pen_ == a) {
        return;
    }
    const bool foreground = !pen_ || pen_->foreground != a.foreground;
    const bool background = !pen_ || pen_->background != a.background;
    out += sequence::Csi;
    if (!pen_) {
        out += "0;";  // from the terminal's own colours: nothing else carries over
    }
    if (foreground) {
        appendNumber(out, foregroundCode(a.foreground));
    }
    if (foreground && background) {
        out += ';';
    }
    if (background) {
        appendNumber(out, backgroundCode(a.background));
    }
    out += sequence::SelectGraphics;
    pen_ = a;
}

void Renderer::moveTo(ScreenPosition to, std::string& out) {
    if (cursor_ == to) {
        return;
    }
    std::size_t best = to.column == 1 ? 3 + digits(to.row) : 4 + digits(to.row) + digits(to.column);
    enum class Way { Absolute, Return, Forward, Rewrite } way = Way::Absolute;
    if (cursor_ && cursor_->row == to.row) {
        if (to.column == 1) {
            best = 1;
            way = Way::Return;
        } else if (cursor_->column < to.column) {
            const int gap = to.column - cursor_->column;
            const std::size_t forward = gap == 1 ? 3 : 3 + digits(gap);
            if (forward < best) {
                best = forward;
                way = Way::Forward;
            }
            // Sending the unchanged cells in between again may be shorter
            // still, when they are drawn in the current pen.
            if (pen_) {
                std::size_t rewrite = 0;
                for (int c = cursor_->column; c < to.column && rewrite < best; ++c) {
                    const ShownCell& s = shown_.at(to.row, c);
                    if (s.attribute != *pen_) {
                        rewrite = best;
                        break;
                    }
                    rewrite += glyphUtf8(s.character).size();
                }
                if (rewrite < best) {
                    way = Way::Rewrite;
                }
            }
        }
    }
    switch (way) {
        case Way::Return:
            out += sequence::CarriageReturn;
            break;
        case Way::Forward:
            out += sequence::Csi;
            if (to.column - cursor_->column > 1) {
                appendNumber(out, to.column - cursor_->column);
            }
            out += sequence::CursorForward;
            break;
        case Way::Rewrite:
            for (int c = cursor_->column; c < to.column; ++c) {
                out += glyphUtf8(shown_.at(to.row, c).character);
            }
            break;
        case Way::Absolute:
            appendCursorPosition(out, to);
            break;
    }
    cursor_ = to;
}

void Renderer::renderNotice(TerminalSize size, std::string& out) {
    clearTerminal(out);
    out += sequence::HideCursor;
    cursorShown_ = false;
    for (const NoticeLine& line : sizeNotice(size)) {
        out += sequence::Csi;
        appendNumber(out, line.row);
        out += ';';
        appendNumber(out, line.column);
        out += sequence::CursorPosition;
        out += line.text;
    }
    cursor_.reset();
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

void Renderer::render(const TextScreen& screen, int beeps, TerminalSize size, std::string& out) {
    if (!size.fitsScreen()) {
        if (noticeFor_ != size) {
            renderNotice(size, out);
        }
        noticeFor_ = size;
        shown_.invalidate();
    } else {
        noticeFor_.reset();
        if (!shown_.valid()) {
            clearTerminal(out);
            cursorShown_.reset();
        }
        for (const ChangedRun& run : shown_.update(screen)) {
            moveTo({run.row, run.first}, out);
            for (int c = run.first; c <= run.last; ++c) {
                const ShownCell& cell = shown_.at(run.row, c);
                setPen(cell.attribute, out);
                out += glyphUtf8(cell.character);
            }
            // After the last column the terminal waits to wrap: where the
            // cursor is depends on the terminal, so the next move is absolute.
            if (run.last == TextScreen::Columns) {
                cursor_.reset();
            } else {
                cursor_ = ScreenPosition{run.row, run.last + 1};
            }
        }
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
