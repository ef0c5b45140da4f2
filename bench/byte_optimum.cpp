// The brute-force search for the fewest bytes.  Moves and colour changes are
// found by trying every form of every sequence on a small model of the
// terminal's cursor and pen, and keeping the shortest that gets there.
#include "byte_optimum.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cp437.h"

namespace cascadix::bench {
namespace {

constexpr long Never = 1L << 40;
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

void ByteOptimum::addFrame(const TextScreen& screen, bool newPicture, int beeps) {
    std::vector<Cell> target(TextScreen::CellCount);
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] = visible(screen.cells()[i]);
    }
    // Every pen that shows each attribute: tried over all colours a pen can
    // hold (SGR 30-37, 90-97 and 40-47) with and without reverse video.
    std::map<std::pair<int, int>, std::vector<int>> showing;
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
    const int pens = static_cast<int>(pens_.size());
    const int unknownPen = pens;
    std::vector<long> changes(static_cast<std::size_t>((pens + 1) * pens));
    for (int from = 0; from <= pens; ++from) {
        for (int to = 0; to < pens; ++to) {
            const Pen& t = pens_[static_cast<std::size_t>(to)];
            const Pen f =
                from == unknownPen ? Pen{0, 0, false} : pens_[static_cast<std::size_t>(from)];
            changes[(static_cast<std::size_t>(from) * static_cast<std::size_t>(pens)) +
                    static_cast<std::size_t>(to)] =
                penBytes(f.foreground, f.background, f.reverse, from != unknownPen, t.foreground,
                         t.background, t.reverse);
        }
    }
    const auto change = [&](int from, int to) {
        return changes[(static_cast<std::size_t>(from < 0 ? unknownPen : from) *
                        static_cast<std::size_t>(pens)) +
                       static_cast<std::size_t>(to)];
    };
    const auto shows = [&](int pen, const Cell& cell) {
        const Pen& p = pens_[static_cast<std::size_t>(pen)];
        return (p.reverse ? p.background : p.foreground) == cell.attribute.foreground &&
               (p.reverse ? p.foreground : p.background) == cell.attribute.background;
    };

    std::vector<End> starts = ends_;
    if (first_) {
        starts = {End{}};
    }
    // The frame searched from each way the terminal may show things at its
    // start: as the last frame left it, or erased in one of the pens.
    std::vector<std::pair<std::vector<End>, std::vector<Cell>>> variants;
    if (newPicture || first_) {
        std::vector<int> erasePens;
        for (const auto& [key, showingPens] : showing) {
            for (const int p : showingPens) {
                if (!pens_[static_cast<std::size_t>(p)].reverse) {
                    erasePens.push_back(p);  // an erase takes no reverse video
                }
            }
        }
        for (const int p : erasePens) {
            const Pen& pen = pens_[static_cast<std::size_t>(p)];
            std::vector<End> erased;
            erased.reserve(starts.size());
            for (const End& start : starts) {
                // ESC [ H ESC [ J: erased from (1, 1), where the cursor stays.
                erased.push_back({1, 1, p, start.bytes + change(start.pen, p) + 6});
            }
            const Cell blank{' ',
                             {static_cast<std::uint8_t>(pen.foreground),
                              static_cast<std::uint8_t>(pen.background)}};
            variants.emplace_back(erased, std::vector<Cell>(TextScreen::CellCount, blank));
        }
    } else {
        variants.emplace_back(starts, shown_);
    }

    const MoveTable& table = moves();
    std::vector<End> ends;
    for (auto& [current, shown] : variants) {
        for (int r = 1; r <= Rows; ++r) {
            // The cells that must be written: those that change, and those
            // beside a changing cell that showed a line or block glyph (its
            // edge may lie on them, and a terminal repaints only what it is
            // sent).
            std::array<bool, Columns + 2> changes{};
            std::array<bool, Columns + 2> reachesBeside{};  // a line or block that changes
            for (int c = 1; c <= Columns; ++c) {
                const std::size_t i = TextScreen::cellIndex(r, c);
                const auto u = static_cast<std::size_t>(c);
                changes[u] = !(target[i] == shown[i]);
                reachesBeside[u] = shown[i].character >= 0xB0 && shown[i].character <= 0xDF &&
                                   target[i].character != shown[i].character;
            }
            std::array<bool, Columns + 2> dirty{};
            int first = 0;
            int last = 0;
            for (int c = 1; c <= Columns; ++c) {
                const auto u = static_cast<std::size_t>(c);
                dirty[u] = changes[u] || reachesBeside[u - 1] || reachesBeside[u + 1];
                if (dirty[static_cast<std::size_t>(c)]) {
                    first = first == 0 ? c : first;
                    last = c;
                }
            }
            if (first == 0) {
                continue;
            }
            const auto cellAt = [&](int c) { return target[TextScreen::cellIndex(r, c)]; };
            std::vector<End> erasedRows;
            std::array<const std::vector<int>*, Columns + 1> showingAt{};
            for (int c = 1; c <= Columns; ++c) {
                const Cell cell = cellAt(c);
                showingAt[static_cast<std::size_t>(c)] =
                    &showing[{cell.attribute.foreground, cell.attribute.background}];
            }
            // cost[column][pen][just wrote a glyph]; pen `unknownPen` only
            // before the first write.
            const int states = pens + 1;
            std::vector<long> cost(static_cast<std::size_t>((PastEnd + 1) * states * 2), Never);
            const auto at = [&](int c, int p, int wrote) {
                return (((static_cast<std::size_t>(c) * static_cast<std::size_t>(states)) +
                         static_cast<std::size_t>(p)) *
                        2) +
                       static_cast<std::size_t>(wrote);
            };
            const auto reach = [&](int c, int p, int wrote, long bytes) {
                long& slot = cost[at(c, p, wrote)];
                slot = std::min(slot, bytes);
            };
            for (const End& end : current) {
                const int p = end.pen < 0 ? unknownPen : end.pen;
                for (int s = 1; s <= first; ++s) {
                    reach(s, p, 0, end.bytes + table.bytes(end.row, end.column, r, s));
                }
            }
            for (int c = 1; c <= Columns; ++c) {
                const Cell cell = cellAt(c);
                for (int p = 0; p < states; ++p) {
                    for (int wrote = 0; wrote < 2; ++wrote) {
                        const long here = cost[at(c, p, wrote)];
                        if (here >= Never) {
                            continue;
                        }
                        // Move on over cells that need nothing.
                        for (int to = c + 1;
                             to <= Columns && !dirty[static_cast<std::size_t>(to - 1)]; ++to) {
                            reach(to, p, 0, here + table.horizontal(c, to));
                        }
                        // Write this cell, in any pen that shows it.
                        const long glyph = static_cast<long>(glyphUtf8(cell.character).size());
                        for (const int q : *showingAt[static_cast<std::size_t>(c)]) {
                            reach(c + 1, q, 1, here + change(p, q) + glyph);
                        }
                        // Repeat the glyph just written, if it is one byte:
                        // tmux repeats no other.
                        if (wrote == 1 && p != unknownPen &&
                            glyphUtf8(cellAt(c - 1).character).size() == 1) {
                            const Cell previous = cellAt(c - 1);
                            for (int to = c; to <= Columns && cellAt(to) == previous; ++to) {
                                reach(to + 1, p, 0, here + repeatBytes(to - c + 1));
                            }
                        }
                        // Erase in the row, in the pen's background.
                        if (rules_.eraseInRow && p != unknownPen &&
                            !pens_[static_cast<std::size_t>(p)].reverse) {
                            int to = c;
                            while (to <= Columns && cellAt(to).character == ' ' &&
                                   shows(p, cellAt(to))) {
                                ++to;
                            }
                            for (int end = c + 1; end <= to && end <= Columns; ++end) {
                                // ECH, then on to the cell after the erased ones.
                                const int n = end - c;
                                reach(end, p, 0,
                                      here +
                                          static_cast<long>(
                                              controlSequence(n == 1 ? "" : std::to_string(n), 'X')
                                                  .size()) +
                                          table.horizontal(c, end));
                            }
                            if (to == Columns + 1) {
                                // EL: the rest of the row erased; the cursor stays.
                                erasedRows.push_back({r, c, p, here + 3});
                            }
                        }
                    }
                }
            }
            std::vector<End> next;
            for (int c = last + 1; c <= PastEnd; ++c) {
                for (int p = 0; p < pens; ++p) {
                    const long best = std::min(cost[at(c, p, 0)], cost[at(c, p, 1)]);
                    if (best < Never) {
                        next.push_back({r, c, p, best});
                    }
                }
            }
            next.insert(next.end(), erasedRows.begin(), erasedRows.end());
            current = std::move(next);
        }
        ends.insert(ends.end(), current.begin(), current.end());
    }

    // The cursor, where the screen shows it, and what every frame sends
    // beside the cells.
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
                end.bytes += table.bytes(end.row, end.column, to.row, to.column);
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
    shown_ = target;
    first_ = false;
}

}  // namespace cascadix::bench
