// Frame rendering: diff the model against what was sent, pick the shortest
// cursor move, send colours only when they change, and the too-small notice.
#include "renderer.h"

#include <algorithm>
#include <charconv>

#include "cp437.h"

namespace cascadix {
namespace {

constexpr std::string_view Csi = "\x1b[";
constexpr std::string_view UnderlineCursor = "\x1b[3 q";  // blinking underline
constexpr std::string_view ShowCursor = "\x1b[?25h";
constexpr std::string_view HideCursor = "\x1b[?25l";

void appendNumber(std::string& out, int n) {
    char buffer[12];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, result.ptr);
}

std::size_t digits(int n) {
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

void appendGlyph(std::string& out, std::uint8_t code) {
    out += glyphUtf8(code);
}

int foregroundCode(int colour) {
    return colour < 8 ? 30 + colour : 90 + colour - 8;
}

std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>(row - 1) * TextScreen::Columns +
           static_cast<std::size_t>(column - 1);
}

}  // namespace

Renderer::Shown Renderer::shownForm(Cell cell) {
    const CellAttribute a = cell.attribute;
    if (a.foreground == a.background) {
        // Invisible text: a blank, drawn with the pen of a visible pair on the
        // same background so that it needs no colour change of its own.
        const auto fg = static_cast<std::uint8_t>(a.background == 0 ? 7 : 0);
        return {' ', {fg, a.background}};
    }
    return {cell.character, a};
}

void Renderer::invalidate() {
    shownValid_ = false;
    noticeFor_.reset();
}

void Renderer::clearTerminal(std::string& out) {
    // Clear in the terminal's own colours: beyond the 80x25 screen it stays
    // as the user had it.
    out += "\x1b[0m\x1b[H\x1b[2J";
    pen_.reset();
    cursor_ = ScreenPosition{1, 1};
}

void Renderer::setPen(CellAttribute a, std::string& out) {
    if (pen_ == a) return;
    out += Csi;
    if (!pen_) {
        out += "0;";
        appendNumber(out, foregroundCode(a.foreground));
        out += ';';
        appendNumber(out, 40 + a.background);
    } else if (pen_->foreground != a.foreground && pen_->background != a.background) {
        appendNumber(out, foregroundCode(a.foreground));
        out += ';';
        appendNumber(out, 40 + a.background);
    } else if (pen_->foreground != a.foreground) {
        appendNumber(out, foregroundCode(a.foreground));
    } else {
        appendNumber(out, 40 + a.background);
    }
    out += 'm';
    pen_ = a;
}

void Renderer::moveTo(ScreenPosition to, std::string& out) {
    if (cursor_ == to) return;
    // Absolute move: ESC [ row ; column H, shortened where the defaults allow.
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
            if (shownValid_ && pen_) {
                std::size_t rewrite = 0;
                for (int c = cursor_->column; c < to.column && rewrite < best; ++c) {
                    const Shown& s = shown_[cellIndex(to.row, c)];
                    if (s.attribute != *pen_) {
                        rewrite = best;
                        break;
                    }
                    rewrite += glyphUtf8(s.character).size();
                }
                if (rewrite < best) way = Way::Rewrite;
            }
        }
    }
    switch (way) {
        case Way::Return:
            out += '\r';
            break;
        case Way::Forward:
            out += Csi;
            if (to.column - cursor_->column > 1) appendNumber(out, to.column - cursor_->column);
            out += 'C';
            break;
        case Way::Rewrite:
            for (int c = cursor_->column; c < to.column; ++c)
                appendGlyph(out, shown_[cellIndex(to.row, c)].character);
            break;
        case Way::Absolute:
            out += Csi;
            if (to.row != 1 || to.column != 1) appendNumber(out, to.row);
            if (to.column != 1) {
                out += ';';
                appendNumber(out, to.column);
            }
            out += 'H';
            break;
    }
    cursor_ = to;
}

void Renderer::renderNotice(TerminalSize size, std::string& out) {
    clearTerminal(out);
    out += HideCursor;
    cursorShown_ = false;

    std::string found = "need 80x25, have ";
    appendNumber(found, size.columns);
    found += 'x';
    appendNumber(found, size.rows);
    std::string_view lines[2] = {"Terminal too small", found};
    std::span<std::string_view> shown(lines);
    if (size.rows < 2) shown = shown.subspan(1);  // the sizes matter most

    const int top = std::max(0, (size.rows - static_cast<int>(shown.size())) / 2) + 1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string_view line =
            shown[i].substr(0, static_cast<std::size_t>(std::max(size.columns, 1)));
        const int left = std::max(0, (size.columns - static_cast<int>(line.size())) / 2) + 1;
        out += Csi;
        appendNumber(out, top + static_cast<int>(i));
        out += ';';
        appendNumber(out, left);
        out += 'H';
        out += line;
    }
    cursor_.reset();
}

void Renderer::render(const TextScreen& screen, int beeps, TerminalSize size, std::string& out) {
    if (!size.fitsScreen()) {
        if (noticeFor_ != size) renderNotice(size, out);
        noticeFor_ = size;
        shownValid_ = false;
    } else {
        noticeFor_.reset();
        if (!shownValid_) {
            clearTerminal(out);
            cursorShown_.reset();
        }
        for (int r = 1; r <= TextScreen::Rows; ++r) {
            for (int c = 1; c <= TextScreen::Columns; ++c) {
                Shown& shown = shown_[cellIndex(r, c)];
                const Shown wanted = shownForm(screen.cell(r, c));
                if (shownValid_ && shown == wanted) continue;
                moveTo({r, c}, out);
                setPen(wanted.attribute, out);
                appendGlyph(out, wanted.character);
                shown = wanted;
                // After the last column the terminal waits to wrap: where the
                // cursor is depends on the terminal, so the next move is absolute.
                if (c == TextScreen::Columns) {
                    cursor_.reset();
                } else {
                    cursor_ = ScreenPosition{r, c + 1};
                }
            }
        }
        shownValid_ = true;

        if (screen.cursorVisible()) {
            moveTo(screen.cursorPosition(), out);
            if (!shapeSet_) out += UnderlineCursor;
            shapeSet_ = true;
            if (cursorShown_ != true) out += ShowCursor;
            cursorShown_ = true;
        } else if (cursorShown_ != false) {
            out += HideCursor;
            cursorShown_ = false;
        }
    }
    out.append(static_cast<std::size_t>(std::max(beeps, 0)), '\a');
}

std::string Renderer::render(const TextScreen& screen, int beeps, TerminalSize size) {
    std::string out;
    render(screen, beeps, size, out);
    return out;
}

void Renderer::restore(std::string& out) {
    clearTerminal(out);
    if (shapeSet_) out += "\x1b[0 q";
    out += ShowCursor;
    shapeSet_ = false;
    cursorShown_ = true;
    shownValid_ = false;
}

}  // namespace cascadix
