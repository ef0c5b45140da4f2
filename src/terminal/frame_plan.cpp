// The frame plan: for each frame, the plan of fewest bytes that draws its
// changed cells, searched column by column and pen by pen.
#include "terminal/frame_plan.h"

#include <algorithm>
#include <string_view>

#include "screen/cp437.h"

namespace cascadix {
namespace {

constexpr int Never = 1 << 28;  // the cost of what cannot be done

// Columns before a row's first change where the plan may start, writing the
// unchanged cells between again, for a cheaper way into the row.  Starting k
// columns early saves at most the CUF from there to the change (3 bytes for
// k = 1, 4 for k up to 9): any move to the earlier column, that CUF added,
// is at least as long as the shortest move to the change.  Cells written one
// by one cost a byte or more each, so beyond 3 columns only a REP that takes
// them into a stretch of equal cells can pay.  The walk through the steps sends
// the same bytes with any reach from 2 to 30 columns.
constexpr int EntryRewrite = 6;

int moveBytes(TerminalCursor from, ScreenPosition to) {
    return shortestMove(from, to).bytes;
}

int repeatedBytes(std::string_view glyph, int count, bool repeat) {
    return bytesOf([&](auto& sink) { writeRepeated(sink, glyph, count, repeat); });
}

int attributeKey(CellAttribute a) {
    return a.foreground * 16 + a.background;
}

enum BackKind : std::uint8_t { NotReached, Entered, Moved, Wrote };

// Columns 0 to 81 of a row in the plan: the cursor is after column 80 at 81.
constexpr std::size_t PlanWidth = TextScreen::Columns + 2;

TerminalCursor after(int row, int last) {
    return last == TextScreen::Columns ? TerminalCursor{TerminalCursor::Kind::PastEnd, {row, last}}
                                       : TerminalCursor{TerminalCursor::Kind::At, {row, last + 1}};
}

}  // namespace

// The frame's changes are planned row by row, top to bottom and left to
// right, as a search for the fewest bytes: in a row, each column the cursor
// can be at, with each pen the terminal can hold, costs the fewest bytes
// that reach it; from there the plan may move on to the next changed cell,
// or write a stretch of equal cells (changed or not) in a pen that shows
// them.  What a row ends with, one cost per pen, is where the next row
// starts; the cheapest end of the last row is then followed back.
int FramePlanner::plan(const ShownScreen& shown, std::span<const ChangedRun> runs,
                       const std::optional<TerminalPen>& pen, TerminalCursor cursor) {
    actions_.clear();
    if (runs.empty()) {
        return 0;
    }
    planRows(runs);
    choosePens(shown, pen);
    const std::size_t states = pens_.size() + 1;
    carried_.assign(states, Never);
    if (pen) {
        const auto known = std::find(pens_.begin(), pens_.end(), *pen);
        carried_[static_cast<std::size_t>(known - pens_.begin())] = 0;
    } else {
        carried_[pens_.size()] = 0;
    }
    back_.resize(rows_.size() * PlanWidth * states);
    TerminalCursor entry = cursor;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        planRow(shown, runs, i, entry);
        entry = after(rows_[i].row, rows_[i].last);
    }
    const auto cheapest = std::min_element(
        carried_.begin(), carried_.begin() + static_cast<std::ptrdiff_t>(pens_.size()));
    followBack(static_cast<std::size_t>(cheapest - carried_.begin()));
    return *cheapest;
}

void FramePlanner::planRows(std::span<const ChangedRun> runs) {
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
void FramePlanner::choosePens(const ShownScreen& shown, const std::optional<TerminalPen>& held) {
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
            const CellAttribute a = shown.at(row.row, c).attribute;
            auto& pens = attributePens_[static_cast<std::size_t>(attributeKey(a))];
            if (pens[0] < 0) {
                pens[0] = add(plainPen(a));
                if (const std::optional<TerminalPen> reversed = reversedPen(a)) {
                    pens[1] = add(*reversed);
                }
            }
        }
    }
    if (held) {
        add(*held);
    }
    const std::size_t count = pens_.size();
    penChange_.resize((count + 1) * count);
    for (std::size_t to = 0; to < count; ++to) {
        for (std::size_t from = 0; from < count; ++from) {
            penChange_[from * count + to] =
                bytesOf([&](auto& sink) { writePenChange(sink, pens_[from], pens_[to]); });
        }
        penChange_[count * count + to] =
            bytesOf([&](auto& sink) { writePenChange(sink, std::nullopt, pens_[to]); });
    }
}

void FramePlanner::planRow(const ShownScreen& shown, std::span<const ChangedRun> runs,
                           std::size_t index, TerminalCursor entry) {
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
            c < row.last && shown.at(row.row, c) == shown.at(row.row, c + 1)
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
        const int move = moveBytes(entry, {row.row, s});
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
            const int move = moveBytes({TerminalCursor::Kind::At, {row.row, c}}, {row.row, to});
            for (std::size_t p = 0; p < states; ++p) {
                if (cost_[at(c, p)] < Never) {
                    reach(to, p, cost_[at(c, p)] + move,
                          {Moved, column, static_cast<std::uint16_t>(p)});
                }
            }
        }
        // The stretch of equal cells from here, ending where a change ends
        // or the stretch does, in either pen that shows it.
        const ShownCell& cell = shown.at(row.row, c);
        const std::string_view glyph = glyphUtf8(cell.character);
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
                reach(j + 1, static_cast<std::size_t>(q),
                      best + repeatedBytes(glyph, j - c + 1, abilities_.repeat),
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

// Follows the cheapest plan back from the end of the last row, where it
// holds `pen`.
void FramePlanner::followBack(std::size_t pen) {
    const std::size_t states = pens_.size() + 1;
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
}

void FramePlanner::send(const ShownScreen& shown, std::optional<TerminalPen>& pen,
                        TerminalCursor& cursor, std::string& out) {
    ByteString sink(out);
    for (auto action = actions_.rbegin(); action != actions_.rend(); ++action) {
        if (action->kind == Action::Kind::Move) {
            const ScreenPosition to{action->row, action->first};
            writeShortestMove(sink, cursor, to);
            cursor = {TerminalCursor::Kind::At, to};
            continue;
        }
        writePenChange(sink, pen, pens_[action->pen]);
        pen = pens_[action->pen];
        writeRepeated(sink, glyphUtf8(shown.at(action->row, action->first).character),
                      action->last - action->first + 1, abilities_.repeat);
        // After the last column the terminal waits to wrap.
        cursor = after(action->row, action->last);
    }
}

}  // namespace cascadix
