// The brute-force search for the fewest bytes.  Moves and colour changes are
// found by trying every form of every sequence on a small model of the
// terminal's cursor and pen, and keeping the shortest that gets there.
#include "support/byte_optimum.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "screen/cp437.h"

namespace cascadix::testing {
namespace {

constexpr long Never = std::numeric_limits<long>::max() / 4;  // long has 32 bits on Windows
constexpr int Rows = TextScreen::Rows;
constexpr int Columns = TextScreen::Columns;
constexpr int PastEnd = Columns + 1;

// ---- The cursor ---------------------------------------------------------

struct Place {
    int row = 1;
    int column = 1;  // PastEnd after a glyph in column 80
    bool valid = true;
};

// What a string of cursor controls does.  After a glyph in column 80 the
// terminal waits to wrap and only CR and CUP are sure; LF on the last row
// would scroll.  Anything else is not a move.
Place simulate(Place at, const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && at.valid) {
        const char ch = bytes[i];
        if (ch == '\r') {
            at.column = 1;
            ++i;
            continue;
        }
        if (ch == '\n' || ch == '\b') {
            if (at.column == PastEnd || (ch == '\n' && at.row == Rows)) {
                at.valid = false;
            } else if (ch == '\n') {
                ++at.row;
            } else {
                at.column = std::max(1, at.column - 1);
            }
            ++i;
            continue;
        }
        if (ch != '\x1b' || i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            at.valid = false;
            break;
        }
        i += 2;
        std::vector<int> numbers{0};  // 0: left out
        while (i < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[i])) != 0 || bytes[i] == ';')) {
            if (bytes[i] == ';') {
                numbers.push_back(0);
            } else {
                numbers.back() = numbers.back() * 10 + (bytes[i] - '0');
            }
            ++i;
        }
        if (i >= bytes.size()) {
            at.valid = false;
            break;
        }
        const char final = bytes[i++];
        const auto number = [&](std::size_t k) {
            return k < numbers.size() && numbers[k] > 0 ? numbers[k] : 1;
        };
        if (at.column == PastEnd && final != 'H') {
            at.valid = false;
            break;
        }
        switch (final) {
            case 'A':
                at.row = std::max(1, at.row - number(0));
                break;
            case 'B':
                at.row = std::min(Rows, at.row + number(0));
                break;
            case 'C':
                at.column = std::min(Columns, at.column + number(0));
                break;
            case 'D':
                at.column = std::max(1, at.column - number(0));
                break;
            case 'G':
                at.column = std::min(Columns, number(0));
                break;
            case 'd':
                at.row = std::min(Rows, number(0));
                break;
            case 'H':
                at.row = std::min(Rows, number(0));
                at.column = std::min(Columns, number(1));
                break;
            default:
                at.valid = false;
                break;
        }
    }
    return at;
}

std::string controlSequence(const std::string& parameters, char final) {
    return "\x1b[" + parameters + final;
}

// Every count as it can be written: left out, or any number up to `most`.
std::vector<std::string> counts(int most) {
    std::vector<std::string> all{""};
    for (int n = 1; n <= most; ++n) {
        all.push_back(std::to_string(n));
    }
    return all;
}

// The shortest moves, tried out: within a column (vertical), within a row
// (horizontal), and to a cell (CUP).  Any move is a CUP, or one move in the
// column and one in the row.
class MoveTable {
  public:
    MoveTable() {
        std::vector<std::string> vertical{""};
        for (int n = 1; n < Rows; ++n) {
            vertical.emplace_back(static_cast<std::size_t>(n), '\n');
        }
        for (const std::string& n : counts(Rows)) {
            for (const char final : {'A', 'B', 'd'}) {
                vertical.push_back(controlSequence(n, final));
            }
        }
        std::vector<std::string> horizontal{"", "\r"};
        for (int n = 1; n < Columns; ++n) {
            horizontal.emplace_back(static_cast<std::size_t>(n), '\b');
        }
        for (const std::string& n : counts(Columns)) {
            for (const char final : {'C', 'D', 'G'}) {
                horizontal.push_back(controlSequence(n, final));
            }
        }
        for (auto& row : vertical_) {
            row.fill(Never);
        }
        for (auto& row : horizontal_) {
            row.fill(Never);
        }
        for (auto& row : absolute_) {
            row.fill(Never);
        }
        for (int from = 1; from <= Rows; ++from) {
            for (const std::string& move : vertical) {
                const Place to = simulate({from, Columns / 2}, move);
                if (to.valid && to.column == Columns / 2) {
                    keep(vertical_[from][to.row], move);
                }
            }
        }
        for (int from = 1; from <= Columns; ++from) {
            for (const std::string& move : horizontal) {
                const Place to = simulate({Rows / 2, from}, move);
                if (to.valid && to.row == Rows / 2) {
                    keep(horizontal_[from][to.column], move);
                }
            }
        }
        for (const std::string& row : counts(Rows)) {
            for (const std::string& column : counts(Columns)) {
                for (const std::string& move :
                     {controlSequence(std::string(row).append(";").append(column), 'H'),
                      controlSequence(row, 'H')}) {
                    const Place to = simulate({Rows / 2, Columns / 2}, move);
                    if (to.valid) {
                        keep(absolute_[to.row][to.column], move);
                    }
                }
            }
        }
    }

    // From an unknown place (row 0), a cell, or past the end of a row.
    long bytes(int fromRow, int fromColumn, int toRow, int toColumn) const {
        long best = absolute_[toRow][toColumn];
        if (fromRow == 0) {
            return best;
        }
        if (fromColumn == PastEnd) {
            // CR first, the one sure move there but CUP.
            return std::min(best, 1 + vertical_[fromRow][toRow] + horizontal_[1][toColumn]);
        }
        return std::min(best, vertical_[fromRow][toRow] + horizontal_[fromColumn][toColumn]);
    }
    long horizontal(int from, int to) const { return horizontal_[from][to]; }

  private:
    static void keep(long& best, const std::string& move) {
        best = std::min(best, static_cast<long>(move.size()));
    }
    std::array<std::array<long, Rows + 1>, Rows + 1> vertical_{};
    std::array<std::array<long, Columns + 1>, Columns + 1> horizontal_{};
    std::array<std::array<long, Columns + 1>, Rows + 1> absolute_{};
};

const MoveTable& moves() {
    static const MoveTable Table;
    return Table;
}

// ---- The pen --------------------------------------------------------------

constexpr int DefaultColour = -1;

// The bytes of the shortest SGR from one pen to another, by trying every
// parameter list: a reset or not, then each of foreground, background and
// reverse video or not.
long penBytes(int fromForeground, int fromBackground, bool fromReverse, bool fromKnown,
              int toForeground, int toBackground, bool toReverse) {
    long best = Never;
    if (fromKnown && fromForeground == toForeground && fromBackground == toBackground &&
        fromReverse == toReverse) {
        return 0;
    }
    for (const bool reset : {false, true}) {
        if (!fromKnown && !reset) {
            continue;
        }
        for (int mask = 0; mask < 8; ++mask) {
            std::vector<std::string> parameters;
            int foreground = reset ? DefaultColour : fromForeground;
            int background = reset ? DefaultColour : fromBackground;
            bool reverse = reset ? false : fromReverse;
            if (reset) {
                parameters.emplace_back("0");
            }
            if ((mask & 1) != 0) {
                parameters.push_back(
                    std::to_string(toForeground < 8 ? 30 + toForeground : 90 + toForeground - 8));
                foreground = toForeground;
            }
            if ((mask & 2) != 0) {
                parameters.push_back(std::to_string(40 + toBackground));
                background = toBackground;
            }
            if ((mask & 4) != 0) {
                parameters.emplace_back(toReverse ? "7" : "27");
                reverse = toReverse;
            }
            if (parameters.empty()) {
                continue;
            }
            std::string joined;
            for (const std::string& p : parameters) {
                joined += (joined.empty() ? "" : ";") + p;
            }
            if (foreground == toForeground && background == toBackground && reverse == toReverse) {
                best = std::min(best, static_cast<long>(controlSequence(joined, 'm').size()));
            }
        }
    }
    return best;
}

// What a cell shows: text in its own background colour is a blank, in the
// visible pen on that background.
Cell visible(Cell cell) {
    if (cell.attribute.foreground != cell.attribute.background) {
        return cell;
    }
    const auto b = cell.attribute.background;
    return {' ', {static_cast<std::uint8_t>(b == 0 ? 7 : 0), b}};
}

long repeatBytes(int count) {
    return static_cast<long>(controlSequence(count == 1 ? "" : std::to_string(count), 'b').size());
}

long eraseCharactersBytes(int count) {
    return static_cast<long>(controlSequence(count == 1 ? "" : std::to_string(count), 'X').size());
}

using End = ByteOptimum::End;
using Pen = ByteOptimum::Pen;

// The cells as the terminal is to show them.
std::vector<Cell> visibleCells(const TextScreen& screen) {
    std::vector<Cell> target(TextScreen::CellCount);
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] = visible(screen.cells()[i]);
    }
    return target;
}

// The bytes of the shortest SGR between every two pens; from `pens.size()`,
// the pen not known.
std::vector<long> penChanges(const std::vector<Pen>& pens) {
    const std::size_t count = pens.size();
    std::vector<long> changes((count + 1) * count);
    for (std::size_t from = 0; from <= count; ++from) {
        for (std::size_t to = 0; to < count; ++to) {
            const Pen& t = pens[to];
            const Pen f = from == count ? Pen{0, 0, false} : pens[from];
            changes[(from * count) + to] =
                penBytes(f.foreground, f.background, f.reverse, from != count, t.foreground,
                         t.background, t.reverse);
        }
    }
    return changes;
}

long penChange(const std::vector<long>& changes, std::size_t pens, int from, int to) {
    return changes[(static_cast<std::size_t>(from < 0 ? static_cast<int>(pens) : from) * pens) +
                   static_cast<std::size_t>(to)];
}

// The cells of a row that must be written: those that change, and those
// beside a changing cell that showed a line or block glyph, in that glyph's
// colours (they were drawn in one run with it, which may have left its edge
// on them, and a terminal repaints only what it is sent).
struct RowToWrite {
    std::array<bool, Columns + 2> dirty{};
    int first = 0;  // 0: nothing to write
    int last = 0;
};
RowToWrite rowToWrite(int row, const std::vector<Cell>& shown, const std::vector<Cell>& target) {
    std::array<bool, Columns + 2> changes{};
    std::array<bool, Columns + 2> reachesBeside{};  // a line or block that changes
    std::array<CellAttribute, Columns + 2> colours{};
    for (int c = 1; c <= Columns; ++c) {
        const std::size_t i = TextScreen::cellIndex(row, c);
        const auto u = static_cast<std::size_t>(c);
        changes[u] = !(target[i] == shown[i]);
        reachesBeside[u] = shown[i].character >= 0xB0 && shown[i].character <= 0xDF && changes[u];
        colours[u] = shown[i].attribute;
    }
    auto reached = [&](std::size_t u, std::size_t from) {
        return reachesBeside[from] && colours[u] == colours[from];
    };
    RowToWrite write;
    for (int c = 1; c <= Columns; ++c) {
        const auto u = static_cast<std::size_t>(c);
        write.dirty[u] = changes[u] || reached(u, u - 1) || reached(u, u + 1);
        if (write.dirty[u]) {
            write.first = write.first == 0 ? c : write.first;
            write.last = c;
        }
    }
    return write;
}

// The search of one row: the fewest bytes to each column with each pen, and
// whether a glyph was just written (REP may follow it).  The pen not known
// (`unknown`, the last) only before the first write.
class RowSearch {
  public:
    RowSearch(int row, const std::vector<Cell>& target, const std::vector<Pen>& pens,
              const ByteOptimum::Showing& showing, const std::vector<long>& changes,
              OptimumRules rules)
        : row_(row),
          target_(target),
          pens_(pens),
          changes_(changes),
          rules_(rules),
          unknown_(static_cast<int>(pens.size())),
          states_(unknown_ + 1),
          cost_(static_cast<std::size_t>((PastEnd + 1) * states_ * 2), Never) {
        for (int c = 1; c <= Columns; ++c) {
            const Cell cell = cellAt(c);
            showingAt_[static_cast<std::size_t>(c)] =
                &showing.at({cell.attribute.foreground, cell.attribute.background});
        }
    }

    // Into the row at any column up to its first cell to write.
    void enter(const std::vector<End>& from, int first) {
        for (const End& end : from) {
            const int p = end.pen < 0 ? unknown_ : end.pen;
            for (int s = 1; s <= first; ++s) {
                reach(s, p, 0, end.bytes + moves().bytes(end.row, end.column, row_, s));
            }
        }
    }

    // Every way on from each state reached at column `c`.
    void stepFrom(int c, const RowToWrite& write) {
        for (int p = 0; p < states_; ++p) {
            for (int wrote = 0; wrote < 2; ++wrote) {
                const long here = cost_[at(c, p, wrote)];
                if (here >= Never) {
                    continue;
                }
                moveOn(c, p, here, write);
                writeCell(c, p, here);
                if (wrote == 1 && p != unknown_) {
                    repeatLast(c, p, here);
                }
                if (rules_.eraseInRow && p != unknown_ &&
                    !pens_[static_cast<std::size_t>(p)].reverse) {
                    eraseFrom(c, p, here);
                }
            }
        }
    }

    // The ways the row may end: past its last cell to write, or erased to
    // its end.
    std::vector<End> ends(int last) const {
        std::vector<End> next;
        for (int c = last + 1; c <= PastEnd; ++c) {
            for (int p = 0; p < unknown_; ++p) {
                const long best = std::min(cost_[at(c, p, 0)], cost_[at(c, p, 1)]);
                if (best < Never) {
                    next.push_back({row_, c, p, best});
                }
            }
        }
        next.insert(next.end(), erasedRows_.begin(), erasedRows_.end());
        return next;
    }

  private:
    std::size_t at(int c, int p, int wrote) const {
        return (((static_cast<std::size_t>(c) * static_cast<std::size_t>(states_)) +
                 static_cast<std::size_t>(p)) *
                2) +
               static_cast<std::size_t>(wrote);
    }
    void reach(int c, int p, int wrote, long bytes) {
        long& slot = cost_[at(c, p, wrote)];
        slot = std::min(slot, bytes);
    }
    Cell cellAt(int c) const { return target_[TextScreen::cellIndex(row_, c)]; }
    bool shows(int pen, const Cell& cell) const {
        const Pen& p = pens_[static_cast<std::size_t>(pen)];
        return (p.reverse ? p.background : p.foreground) == cell.attribute.foreground &&
               (p.reverse ? p.foreground : p.background) == cell.attribute.background;
    }

    // Move on over cells that need nothing.
    void moveOn(int c, int p, long here, const RowToWrite& write) {
        for (int to = c + 1; to <= Columns && !write.dirty[static_cast<std::size_t>(to - 1)];
             ++to) {
            reach(to, p, 0, here + moves().horizontal(c, to));
        }
    }
    // Write this cell, in any pen that shows it.
    void writeCell(int c, int p, long here) {
        const Cell cell = cellAt(c);
        const long glyph = static_cast<long>(glyphUtf8(cell.character).size());
        for (const int q : *showingAt_[static_cast<std::size_t>(c)]) {
            reach(c + 1, q, 1, here + penChange(changes_, pens_.size(), p, q) + glyph);
        }
    }
    // Repeat the glyph just written, if it is one byte: tmux repeats no other.
    void repeatLast(int c, int p, long here) {
        const Cell previous = cellAt(c - 1);
        if (glyphUtf8(previous.character).size() != 1) {
            return;
        }
        for (int to = c; to <= Columns && cellAt(to) == previous; ++to) {
            reach(to + 1, p, 0, here + repeatBytes(to - c + 1));
        }
    }
    // Erase in the row, in the pen's background: ECH and on to the cell after
    // the erased ones, or EL to the row's end, where the cursor stays.
    void eraseFrom(int c, int p, long here) {
        int to = c;
        while (to <= Columns && cellAt(to).character == ' ' && shows(p, cellAt(to))) {
            ++to;
        }
        for (int end = c + 1; end <= to && end <= Columns; ++end) {
            reach(end, p, 0, here + eraseCharactersBytes(end - c) + moves().horizontal(c, end));
        }
        if (to == Columns + 1) {
            erasedRows_.push_back({row_, c, p, here + 3});
        }
    }

    int row_;
    const std::vector<Cell>& target_;
    const std::vector<Pen>& pens_;
    std::array<const std::vector<int>*, Columns + 1> showingAt_{};
    const std::vector<long>& changes_;
    OptimumRules rules_;
    int unknown_;
    int states_;
    std::vector<long> cost_;  // per column, pen and whether a glyph was just written
    std::vector<End> erasedRows_;
};

}  // namespace

ByteOptimum::ByteOptimum(OptimumRules rules) : rules_(rules), shown_(TextScreen::CellCount) {}

int ByteOptimum::penIndex(int foreground, int background, bool reverse) {
    for (std::size_t i = 0; i < pens_.size(); ++i) {
        if (pens_[i].foreground == foreground && pens_[i].background == background &&
            pens_[i].reverse == reverse) {
            return static_cast<int>(i);
        }
    }
    pens_.push_back({foreground, background, reverse});
    return static_cast<int>(pens_.size() - 1);
}

std::size_t ByteOptimum::total() const {
    long best = Never;
    for (const End& end : ends_) {
        best = std::min(best, end.bytes);
    }
    return ends_.empty() ? 0 : static_cast<std::size_t>(best);
}

// Every pen that shows each attribute of `target`: tried over all colours a
// pen can hold (SGR 30-37, 90-97 and 40-47) with and without reverse video.
ByteOptimum::Showing ByteOptimum::pensShowing(const std::vector<Cell>& target) {
    Showing showing;
    for (const Cell& cell : target) {
        const auto key = std::pair{int{cell.attribute.foreground}, int{cell.attribute.background}};
        if (showing.contains(key)) {
            continue;
        }
        auto& pens = showing[key];
        for (int f = 0; f < 16; ++f) {
            for (int b = 0; b < 8; ++b) {
                for (const bool reverse : {false, true}) {
                    if ((reverse ? b : f) == key.first && (reverse ? f : b) == key.second) {
                        pens.push_back(penIndex(f, b, reverse));
                    }
                }
            }
        }
    }
    return showing;
}

// Each way the terminal may show things at the frame's start: as the last
// frame left it, or, for a new picture, erased in one of the pens that show
// the frame's attributes (an erase takes no reverse video).
std::vector<ByteOptimum::Start> ByteOptimum::starts(bool newPicture, const Showing& showing,
                                                    const std::vector<long>& changes) const {
    const std::vector<End> before = first_ ? std::vector<End>{End{}} : ends_;
    if (!newPicture && !first_) {
        return {{before, shown_}};
    }
    std::vector<Start> all;
    for (const auto& [key, showingPens] : showing) {
        for (const int p : showingPens) {
            const Pen& pen = pens_[static_cast<std::size_t>(p)];
            if (pen.reverse) {
                continue;
            }
            std::vector<End> erased;
            erased.reserve(before.size());
            for (const End& start : before) {
                // ESC [ H ESC [ K LF ESC [ J: row 1 erased, then the rest from
                // (2, 1), where the cursor stays.
                erased.push_back(
                    {2, 1, p, start.bytes + penChange(changes, pens_.size(), start.pen, p) + 10});
            }
            const Cell blank{' ',
                             {static_cast<std::uint8_t>(pen.foreground),
                              static_cast<std::uint8_t>(pen.background)}};
            all.push_back({erased, std::vector<Cell>(TextScreen::CellCount, blank)});
        }
    }
    return all;
}

// The cursor, where the screen shows it, and what every frame sends beside
// the cells; of the ends that come to the same place and pen, the cheapest.
void ByteOptimum::placeCursor(const std::vector<End>& ends, const TextScreen& screen, int beeps) {
    long extra = beeps;
    if (first_ || screen.cursorVisible() != cursorShown_) {
        extra += 6;  // ESC [ ? 25 h or l
    }
    if (screen.cursorVisible() && !shapeSent_) {
        extra += 5;  // ESC [ 3 SP q
        shapeSent_ = true;
    }
    cursorShown_ = screen.cursorVisible();
    std::map<std::tuple<int, int, int>, long> kept;
    for (End end : ends) {
        if (screen.cursorVisible()) {
            const ScreenPosition to = screen.cursorPosition();
            if (end.row != to.row || end.column != to.column) {
                end.bytes += moves().bytes(end.row, end.column, to.row, to.column);
            }
            end.row = to.row;
            end.column = to.column;
        }
        const auto key = std::tuple{end.row, end.column, end.pen};
        const auto found = kept.find(key);
        if (found == kept.end() || end.bytes + extra < found->second) {
            kept[key] = end.bytes + extra;
        }
    }
    ends_.clear();
    for (const auto& [key, bytes] : kept) {
        ends_.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), bytes});
    }
}

// The frame is searched from each way it may start, row by row: each row
// from every way the rows above may have ended.
void ByteOptimum::addFrame(const TextScreen& screen, bool newPicture, int beeps) {
    const std::vector<Cell> target = visibleCells(screen);
    const Showing showing = pensShowing(target);
    const std::vector<long> changes = penChanges(pens_);
    std::vector<End> ends;
    for (Start& start : starts(newPicture, showing, changes)) {
        std::vector<End> current = std::move(start.ends);
        for (int r = 1; r <= Rows; ++r) {
            const RowToWrite write = rowToWrite(r, start.shown, target);
            if (write.first == 0) {
                continue;
            }
            RowSearch search(r, target, pens_, showing, changes, rules_);
            search.enter(current, write.first);
            for (int c = 1; c <= Columns; ++c) {
                search.stepFrom(c, write);
            }
            current = search.ends(write.last);
        }
        ends.insert(ends.end(), current.begin(), current.end());
    }
    placeCursor(ends, screen, beeps);
    shown_ = target;
    first_ = false;
}

}  // namespace cascadix::testing
