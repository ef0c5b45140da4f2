// Frame rendering: for each frame, the plan of fewest bytes that draws its
// changed cells, over the cursor moves, colour changes and repeats that
// terminals share; the erase that starts a new picture; the too-small notice.
#include "renderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <span>
#include <vector>

#include "cp437.h"

namespace cascadix {
namespace {

constexpr int Never = 1 << 28;  // the cost of what cannot be done

// Columns before a row's first change that the plan may write again, for a
// cheaper way into the row: five are worth more than any move.
constexpr int EntryRewrite = 6;

void appendNumber(std::string& out, int n) {
    char buffer[12];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, result.ptr);
}

int digits(int n) {
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// CSI n final, with n left out where it is 1, the default.
int csiBytes(int n) {
    return n == 1 ? 3 : 3 + digits(n);
}
void appendCsi(std::string& out, int n, char final) {
    out += sequence::Csi;
    if (n != 1) {
        appendNumber(out, n);
    }
    out += final;
}

// SGR colour codes: 30-37 and 90-97 for the foreground, 40-47 for the background.
int foregroundCode(int colour) {
    return colour < 8 ? 30 + colour : 90 + colour - 8;
}
int backgroundCode(int colour) {
    return 40 + colour;
}

// The pens that show an attribute: its colours as they are, and (where the
// foreground can be a background) swapped under reverse video.
TerminalPen plainPen(CellAttribute a) {
    return {a.foreground, a.background, false};
}
std::optional<TerminalPen> reversedPen(CellAttribute a) {
    if (a.foreground >= 8) {
        return std::nullopt;
    }
    return TerminalPen{a.background, a.foreground, true};
}

// From a known pen only what differs is sent; "0" first resets everything
// and then sends it all, which is sometimes shorter and is the only way from
// an unknown pen.
struct PenChange {
    bool reset = false;
    int bytes = 0;
};
PenChange penChange(const std::optional<TerminalPen>& from, TerminalPen to) {
    const int resetBytes = 3 + 1 + 3 + 3 + (to.reverse ? 2 : 0);  // CSI 0;fg;bg[;7] m
    if (!from) {
        return {true, resetBytes};
    }
    if (*from == to) {
        return {false, 0};
    }
    int parameters = 0;
    int bytes = 3;  // CSI m
    if (from->foreground != to.foreground) {
        ++parameters;
        bytes += 2;
    }
    if (from->background != to.background) {
        ++parameters;
        bytes += 2;
    }
    if (from->reverse != to.reverse) {
        ++parameters;
        bytes += to.reverse ? 1 : 2;
    }
    bytes += parameters - 1;
    if (resetBytes < bytes) {
        return {true, resetBytes};
    }
    return {false, bytes};
}

void appendPenChange(const std::optional<TerminalPen>& from, TerminalPen to, std::string& out) {
    const PenChange change = penChange(from, to);
    if (change.bytes == 0) {
        return;
    }
    out += sequence::Csi;
    bool any = false;
    const auto parameter = [&](int value) {
        if (any) {
            out += ';';
        }
        appendNumber(out, value);
        any = true;
    };
    if (change.reset) {
        parameter(sequence::ResetAll);
    }
    if (change.reset || from->foreground != to.foreground) {
        parameter(foregroundCode(to.foreground));
    }
    if (change.reset || from->background != to.background) {
        parameter(backgroundCode(to.background));
    }
    if (change.reset ? to.reverse : from->reverse != to.reverse) {
        parameter(to.reverse ? sequence::ReverseOn : sequence::ReverseOff);
    }
    out += sequence::SelectGraphics;
}

// CSI row ; column H, shortened where the defaults allow: CSI H, CSI row H,
// CSI ; column H.
int cursorPositionBytes(ScreenPosition to) {
    return 3 + (to.row != 1 ? digits(to.row) : 0) + (to.column != 1 ? 1 + digits(to.column) : 0);
}
void appendCursorPosition(std::string& out, ScreenPosition to) {
    out += sequence::Csi;
    if (to.row != 1) {
        appendNumber(out, to.row);
    }
    if (to.column != 1) {
        out += ';';
        appendNumber(out, to.column);
    }
    out += sequence::CursorPosition;
}

// A move within a column: line feeds, CUD, CUU or VPA.
enum class Vertical : std::uint8_t { Stay, LineFeeds, Down, Up, Row };
struct VerticalMove {
    Vertical way = Vertical::Stay;
    int bytes = 0;
};
VerticalMove verticalMove(int from, int to) {
    if (from == to) {
        return {};
    }
    VerticalMove best{Vertical::Row, csiBytes(to)};
    const int distance = std::abs(to - from);
    if (to > from && distance < best.bytes) {
        best = {Vertical::LineFeeds, distance};
    }
    if (csiBytes(distance) < best.bytes) {
        best = {to > from ? Vertical::Down : Vertical::Up, csiBytes(distance)};
    }
    return best;
}

// A move within a row: CR, backspaces, CUF, CUB or CHA.
enum class Horizontal : std::uint8_t { Stay, Return, Backspaces, Forward, Back, Column };
struct HorizontalMove {
    Horizontal way = Horizontal::Stay;
    int bytes = 0;
};
HorizontalMove horizontalMove(int from, int to) {
    if (from == to) {
        return {};
    }
    if (to == 1) {
        return {Horizontal::Return, 1};
    }
    HorizontalMove best{Horizontal::Column, csiBytes(to)};
    const int distance = std::abs(to - from);
    if (to < from && distance < best.bytes) {
        best = {Horizontal::Backspaces, distance};
    }
    if (csiBytes(distance) < best.bytes) {
        best = {to > from ? Horizontal::Forward : Horizontal::Back, csiBytes(distance)};
    }
    return best;
}

// The cheapest move: CUP, or a move in the column and one in the row.  From
// past the end of a row only CUP and CR are sure; other moves follow a CR.
struct MovePlan {
    bool absolute = false;
    bool returnFirst = false;
    VerticalMove vertical;
    HorizontalMove horizontal;
    int bytes = 0;
};
MovePlan planMove(TerminalCursor from, ScreenPosition to) {
    using Kind = TerminalCursor::Kind;
    if (from.kind == Kind::At && from.at == to) {
        return {};
    }
    MovePlan best{true, false, {}, {}, cursorPositionBytes(to)};
    if (from.kind == Kind::Unknown) {
        return best;
    }
    const bool returnFirst = from.kind == Kind::PastEnd;
    const VerticalMove vertical = verticalMove(from.at.row, to.row);
    const HorizontalMove horizontal = horizontalMove(returnFirst ? 1 : from.at.column, to.column);
    const int bytes = (returnFirst ? 1 : 0) + vertical.bytes + horizontal.bytes;
    if (bytes < best.bytes) {
        best = {false, returnFirst, vertical, horizontal, bytes};
    }
    return best;
}

void appendMove(const MovePlan& plan, TerminalCursor from, ScreenPosition to, std::string& out) {
    if (plan.absolute) {
        appendCursorPosition(out, to);
        return;
    }
    if (plan.returnFirst) {
        out += sequence::CarriageReturn;
    }
    const int rows = std::abs(to.row - from.at.row);
    switch (plan.vertical.way) {
        case Vertical::Stay:
            break;
        case Vertical::LineFeeds:
            out.append(static_cast<std::size_t>(rows), sequence::LineFeed);
            break;
        case Vertical::Down:
            appendCsi(out, rows, sequence::CursorDown);
            break;
        case Vertical::Up:
            appendCsi(out, rows, sequence::CursorUp);
            break;
        case Vertical::Row:
            appendCsi(out, to.row, sequence::CursorRow);
            break;
    }
    const int columns = std::abs(to.column - (plan.returnFirst ? 1 : from.at.column));
    switch (plan.horizontal.way) {
        case Horizontal::Stay:
            break;
        case Horizontal::Return:
            out += sequence::CarriageReturn;
            break;
        case Horizontal::Backspaces:
            out.append(static_cast<std::size_t>(columns), sequence::Backspace);
            break;
        case Horizontal::Forward:
            appendCsi(out, columns, sequence::CursorForward);
            break;
        case Horizontal::Back:
            appendCsi(out, columns, sequence::CursorBack);
            break;
        case Horizontal::Column:
            appendCsi(out, to.column, sequence::CursorColumn);
            break;
    }
}

// REP repeats only a glyph of one byte: tmux repeats no other.
bool repeatable(std::string_view glyph) {
    return glyph.size() == 1;
}

// `count` cells of one glyph: the glyph, then the rest sent again or
// repeated with REP, whichever is shorter.
int repeatedBytes(int glyphBytes, int count) {
    const int again = (count - 1) * glyphBytes;
    return glyphBytes +
           (count == 1 || glyphBytes != 1 ? again : std::min(again, csiBytes(count - 1)));
}

// Box lines, shades and blocks (U+2500 to U+259F, E2 94 80 to E2 96 9F in
// UTF-8): fonts draw them to the cell's very edge, and some terminals (xterm
// with an outline font) put their anti-aliased edge a pixel into the cells
// beside it.
bool overhanging(std::uint8_t code) {
    const std::string_view glyph = glyphUtf8(code);
    return glyph.size() == 3 && static_cast<unsigned char>(glyph[0]) == 0xE2 &&
           static_cast<unsigned char>(glyph[1]) >= 0x94 &&
           static_cast<unsigned char>(glyph[1]) <= 0x96;
}

int attributeKey(CellAttribute a) {
    return a.foreground * 16 + a.background;
}

enum BackKind : std::uint8_t { NotReached, Entered, Moved, Wrote };

// Columns 0 to 81 of a row in the plan: the cursor is after column 80 at 81.
constexpr std::size_t PlanWidth = TextScreen::Columns + 2;

}  // namespace

void Renderer::setInsideTmux(bool inside) {
    insideTmux_ = inside;
    noticeFor_.reset();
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
// terminal must stay in its own colours: there it is erased in those, and
// every cell is drawn.
void Renderer::erase(const TextScreen& screen, TerminalSize size, std::string& out) {
    if (size != TerminalSize{TextScreen::Columns, TextScreen::Rows}) {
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
    cursor_ = {TerminalCursor::Kind::At, {1, 1}};
    shown_.fill({' ', blank});
    edgeGlyphs_.fill(0);
}

void Renderer::setPen(TerminalPen pen, std::string& out) {
    appendPenChange(pen_, pen, out);
    pen_ = pen;
}

void Renderer::moveTo(ScreenPosition to, std::string& out) {
    appendMove(planMove(cursor_, to), cursor_, to, out);
    cursor_ = {TerminalCursor::Kind::At, to};
}

void Renderer::renderNotice(TerminalSize size, std::string& out) {
    clearTerminal(out);
    out += sequence::HideCursor;
    cursorShown_ = false;
    for (const NoticeLine& line : sizeNotice(size, insideTmux_)) {
        out += sequence::Csi;
        appendNumber(out, line.row);
        out += ';';
        appendNumber(out, line.column);
        out += sequence::CursorPosition;
        out += line.text;
    }
    cursor_ = {};
}

void Renderer::renderCursor(const TextScreen& screen, std::string& out) {
    if (screen.cursorVisible()) {
        moveTo(screen.cursorPosition(), out);
        if (!shapeSet_ && mayShapeCursor_) {
            out += sequence::UnderlineCursor;
            shapeSet_ = true;
        }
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

// The frame's changes are planned row by row, top to bottom and left to
// right, as a search for the fewest bytes: in a row, each column the cursor
// can be at, with each pen the terminal can hold, costs the fewest bytes
// that reach it; from there the plan may move on to the next changed cell,
// or write a stretch of equal cells (changed or not) in a pen that shows
// them.  What a row ends with, one cost per pen, is where the next row
// starts; the cheapest end of the last row is then followed back.
void Renderer::drawChanges(std::span<const ChangedRun> runs, std::string& out) {
    if (runs.empty()) {
        return;
    }
    planRows(runs);
    choosePens();
    const std::size_t states = pens_.size() + 1;
    carried_.assign(states, Never);
    if (pen_) {
        const auto known = std::find(pens_.begin(), pens_.end(), *pen_);
        carried_[static_cast<std::size_t>(known - pens_.begin())] = 0;
    } else {
        carried_[pens_.size()] = 0;
    }
    back_.resize(rows_.size() * PlanWidth * states);
    TerminalCursor entry = cursor_;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        planRow(runs, i, entry);
        const PlannedRow& row = rows_[i];
        entry = row.last == TextScreen::Columns
                    ? TerminalCursor{TerminalCursor::Kind::PastEnd, {row.row, row.last}}
                    : TerminalCursor{TerminalCursor::Kind::At, {row.row, row.last + 1}};
    }
    sendPlan(out);
}

void Renderer::planRows(std::span<const ChangedRun> runs) {
    rows_.clear();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ChangedRun& run = runs[i];
        if (rows_.empty() || rows_.back().row != run.row) {
            rows_.push_back(
                {run.row, run.first, run.last, std::max(1, run.first - EntryRewrite), i, i + 1});
        } else {
            rows_.back().last = run.last;
            rows_.back().runsEnd = i + 1;
        }
    }
}

// The pens of every attribute the plan may write, and the pen the terminal
// holds now.
void Renderer::choosePens() {
    pens_.clear();
    for (auto& pens : attributePens_) {
        pens = {-1, -1};
    }
    const auto add = [this](TerminalPen pen) {
        const auto found = std::find(pens_.begin(), pens_.end(), pen);
        if (found != pens_.end()) {
            return static_cast<std::int16_t>(found - pens_.begin());
        }
        pens_.push_back(pen);
        return static_cast<std::int16_t>(pens_.size() - 1);
    };
    for (const PlannedRow& row : rows_) {
        for (int c = row.from; c <= row.last; ++c) {
            const CellAttribute a = shown_.at(row.row, c).attribute;
            auto& pens = attributePens_[static_cast<std::size_t>(attributeKey(a))];
            if (pens[0] < 0) {
                pens[0] = add(plainPen(a));
                if (const std::optional<TerminalPen> reversed = reversedPen(a)) {
                    pens[1] = add(*reversed);
                }
            }
        }
    }
    if (pen_) {
        add(*pen_);
    }
    const std::size_t count = pens_.size();
    penChange_.resize((count + 1) * count);
    for (std::size_t to = 0; to < count; ++to) {
        for (std::size_t from = 0; from < count; ++from) {
            penChange_[from * count + to] = penChange(pens_[from], pens_[to]).bytes;
        }
        penChange_[count * count + to] = penChange(std::nullopt, pens_[to]).bytes;
    }
}

void Renderer::planRow(std::span<const ChangedRun> runs, std::size_t index, TerminalCursor entry) {
    const PlannedRow& row = rows_[index];
    const std::size_t pens = pens_.size();
    const std::size_t states = pens + 1;
    const auto at = [states](int column, std::size_t pen) {
        return static_cast<std::size_t>(column) * states + pen;
    };
    // Only the columns this row's plan may reach are cleared; their back
    // pointers are written whenever they are reached.
    cost_.resize(PlanWidth * states);
    std::fill(cost_.begin() + static_cast<std::ptrdiff_t>(at(row.from, 0)),
              cost_.begin() + static_cast<std::ptrdiff_t>(at(row.last + 2, 0)), Never);
    Back* back = &back_[index * PlanWidth * states];

    // Which columns change, the next change and the next end of a run from
    // each column, and where the stretch of cells equal to each one ends.
    std::array<bool, PlanWidth + 1> changed{};
    for (std::size_t r = row.runsBegin; r < row.runsEnd; ++r) {
        std::fill(changed.begin() + runs[r].first, changed.begin() + runs[r].last + 1, true);
    }
    std::array<int, PlanWidth> nextChange{};
    std::array<int, PlanWidth> nextRunEnd{};
    std::array<int, PlanWidth> sameUntil{};
    for (int c = row.last, next = row.last, end = row.last; c >= row.from; --c) {
        const auto u = static_cast<std::size_t>(c);
        next = changed[u] ? c : next;
        end = changed[u] && !changed[u + 1] ? c : end;
        nextChange[u] = next;
        nextRunEnd[u] = end;
        sameUntil[static_cast<std::size_t>(c)] =
            c < row.last && shown_.at(row.row, c) == shown_.at(row.row, c + 1)
                ? sameUntil[static_cast<std::size_t>(c) + 1]
                : c;
    }

    const auto reach = [&](int column, std::size_t pen, int bytes, Back how) {
        if (bytes < cost_[at(column, pen)]) {
            cost_[at(column, pen)] = bytes;
            back[at(column, pen)] = how;
        }
    };
    // Into the row: at its first change, or a few columns before it.
    for (int s = row.from; s <= row.first; ++s) {
        const int move = planMove(entry, {row.row, s}).bytes;
        for (std::size_t p = 0; p < states; ++p) {
            if (carried_[p] < Never) {
                reach(s, p, carried_[p] + move, {Entered, 0, static_cast<std::uint16_t>(p)});
            }
        }
    }
    for (int c = row.from; c <= row.last; ++c) {
        const auto column = static_cast<std::uint8_t>(c);
        // On over unchanged cells to the next change, in the same pen.
        if (!changed[static_cast<std::size_t>(c)]) {
            const int to = nextChange[static_cast<std::size_t>(c)];
            const int move =
                planMove({TerminalCursor::Kind::At, {row.row, c}}, {row.row, to}).bytes;
            for (std::size_t p = 0; p < states; ++p) {
                if (cost_[at(c, p)] < Never) {
                    reach(to, p, cost_[at(c, p)] + move,
                          {Moved, column, static_cast<std::uint16_t>(p)});
                }
            }
        }
        // The stretch of equal cells from here, ending where a change ends
        // or the stretch does, in either pen that shows it.
        const ShownCell& cell = shown_.at(row.row, c);
        const int glyph = static_cast<int>(glyphUtf8(cell.character).size());
        const int until = sameUntil[static_cast<std::size_t>(c)];
        for (const std::int16_t q : attributePens_[attributeKey(cell.attribute)]) {
            if (q < 0) {
                continue;
            }
            int best = Never;
            std::size_t from = 0;
            for (std::size_t p = 0; p < states; ++p) {
                const int bytes =
                    cost_[at(c, p)] + penChange_[p * pens + static_cast<std::size_t>(q)];
                if (cost_[at(c, p)] < Never && bytes < best) {
                    best = bytes;
                    from = p;
                }
            }
            if (best == Never) {
                continue;
            }
            const auto wrote = [&](int j) {
                reach(j + 1, static_cast<std::size_t>(q), best + repeatedBytes(glyph, j - c + 1),
                      {Wrote, column, static_cast<std::uint16_t>(from)});
            };
            for (int j = nextRunEnd[static_cast<std::size_t>(c)]; j < until;
                 j = nextRunEnd[static_cast<std::size_t>(j) + 1]) {
                wrote(j);
            }
            wrote(until);
        }
    }
    for (std::size_t q = 0; q < pens; ++q) {
        carried_[q] = cost_[at(row.last + 1, q)];
    }
    carried_[pens] = Never;
}

// Follows the cheapest plan back from the end of the last row, then sends it.
void Renderer::sendPlan(std::string& out) {
    const std::size_t pens = pens_.size();
    const std::size_t states = pens + 1;
    std::size_t pen = static_cast<std::size_t>(
        std::min_element(carried_.begin(), carried_.begin() + static_cast<std::ptrdiff_t>(pens)) -
        carried_.begin());
    actions_.clear();
    for (std::size_t i = rows_.size(); i-- > 0;) {
        const PlannedRow& row = rows_[i];
        const Back* back = &back_[i * PlanWidth * states];
        int column = row.last + 1;
        for (;;) {
            const Back& how = back[static_cast<std::size_t>(column) * states + pen];
            if (how.kind == Wrote) {
                actions_.push_back({Action::Kind::Write, row.row, how.column, column - 1, pen});
            } else {
                actions_.push_back({Action::Kind::Move, row.row, column, column, pen});
            }
            pen = how.pen;
            if (how.kind != Wrote && how.kind != Moved) {
                break;  // entered the row
            }
            column = how.column;
        }
    }
    for (auto action = actions_.rbegin(); action != actions_.rend(); ++action) {
        if (action->kind == Action::Kind::Move) {
            moveTo({action->row, action->first}, out);
            continue;
        }
        setPen(pens_[action->pen], out);
        const std::string_view glyph = glyphUtf8(shown_.at(action->row, action->first).character);
        const int more = action->last - action->first;
        out += glyph;
        if (more > 0 && (!repeatable(glyph) || more <= csiBytes(more))) {
            for (int i = 0; i < more; ++i) {
                out += glyph;
            }
        } else if (more > 0) {
            appendCsi(out, more, sequence::Repeat);
        }
        // After the last column the terminal waits to wrap.
        cursor_ = action->last == TextScreen::Columns
                      ? TerminalCursor{TerminalCursor::Kind::PastEnd, {action->row, action->last}}
                      : TerminalCursor{TerminalCursor::Kind::At, {action->row, action->last + 1}};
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

std::string handBackWithCursorStyle(int style) {
    std::string out(sequence::Clear);
    out += sequence::Csi;
    appendNumber(out, style);
    out += sequence::CursorStyle;
    out += sequence::ShowCursor;
    return out;
}

std::string resizeRequest(TerminalSize size) {
    std::string out(sequence::Csi);
    appendNumber(out, sequence::ResizeInCells);
    out += ';';
    appendNumber(out, size.rows);
    out += ';';
    appendNumber(out, size.columns);
    out += sequence::WindowOperation;
    return out;
}

std::string Renderer::render(const TextScreen& screen, int beeps, TerminalSize size) {
    std::string out;
    render(screen, beeps, size, out);
    return out;
}

}  // namespace cascadix
