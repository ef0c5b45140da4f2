// The frame plan: for each frame, the plan of fewest bytes that draws its
// changed cells, searched column by column and pen by pen.
#include "terminal/frame_plan.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string_view>
#include <utility>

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
// the same bytes with any reach from 2 to 30 columns.  The columns are searched
// only where a way through them may pay (RowSearch::mayEnterBeforeTheChange).
constexpr int EntryRewrite = 6;

int attributeKey(CellAttribute a) {
    return packedAttribute(a);
}

enum BackKind : std::uint8_t { NotReached, Entered, Moved, Wrote };

TerminalCursor after(int row, int last) {
    return last == TextScreen::Columns ? TerminalCursor{TerminalCursor::Kind::PastEnd, {row, last}}
                                       : TerminalCursor{TerminalCursor::Kind::At, {row, last + 1}};
}

// Every pen the screen's attributes give has a code below PenCodes: its
// foreground, its background and reverse video.  The unknown pen is PenCodes.
constexpr std::size_t PenCodes = 256;
std::optional<std::size_t> penCode(TerminalPen pen) {
    if (pen.foreground >= 16 || pen.background >= 8) {
        return std::nullopt;
    }
    return pen.foreground + std::size_t{16} * pen.background + (pen.reverse ? 128U : 0U);
}

}  // namespace

FramePlanner::FramePlanner() {
    setAbilities(abilities_);
}

void FramePlanner::setAbilities(TerminalAbilities abilities) {
    abilities_ = abilities;
    for (std::size_t code = 0; code < repeatedBytes_.size(); ++code) {
        repeatedBytes_[code] = &repeatedBytesOfEachCount(glyphUtf8(static_cast<std::uint8_t>(code)),
                                                         abilities_.repeat);
    }
}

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
    carried_.assign(states_, Never);
    const std::size_t held =
        pen ? static_cast<std::size_t>(std::find(pens_.begin(), pens_.end(), *pen) - pens_.begin())
            : pens_.size();
    carried_[held] = 0;
    carriedPens_.assign(1, {held, 0});
    cost_.resize(PlanWidth * states_);
    back_.resize(rows_.size() * PlanWidth * states_);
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
// holds now, with the bytes of each change between them.
void FramePlanner::choosePens(const ShownScreen& shown, const std::optional<TerminalPen>& held) {
    pens_.clear();
    if (++framesPlanned_ == 0) {  // the count wrapped: no stamp of before may match
        attributeFrame_.fill(0);
        framesPlanned_ = 1;
    }
    for (const PlannedRow& row : rows_) {
        const ShownCell* cells = &shown.at(row.row, row.from);
        const ShownCell* end = cells + (row.last - row.from + 1);
        for (const ShownCell* cell = cells; cell != end; ++cell) {
            if (attributeFrame_[static_cast<std::size_t>(attributeKey(cell->attribute))] !=
                framesPlanned_) [[unlikely]] {
                addPensOf(cell->attribute);
            }
        }
    }
    if (held) {
        addPen(*held);
    }
    const std::size_t count = pens_.size();
    states_ = count + 1;
    if (pens_ == penChangesFor_) {
        return;  // the changes between them are those of the last frame
    }
    penChangesFor_ = pens_;
    penChangeBytes_.resize((count + 1) * count);
    penChange_.resize((count + 1) * count);
    unkeptPenChanges_.clear();
    keepRoomForPenChanges((count + 1) * count);
    for (std::size_t from = 0; from <= count; ++from) {
        for (std::size_t to = 0; to < count; ++to) {
            const std::string_view bytes =
                penChangeBytes(from < count ? std::optional(pens_[from]) : std::nullopt, pens_[to]);
            penChangeBytes_[from * count + to] = bytes;
            penChange_[from * count + to] = static_cast<int>(bytes.size());
        }
    }
}

// The pens that show `attribute`, among the frame's pens.
void FramePlanner::addPensOf(CellAttribute attribute) {
    const auto key = static_cast<std::size_t>(attributeKey(attribute));
    attributeFrame_[key] = framesPlanned_;
    auto& pens = attributePens_[key];
    pens[0] = addPen(plainPen(attribute));
    const std::optional<TerminalPen> reversed = reversedPen(attribute);
    pens[1] = reversed ? addPen(*reversed) : std::int16_t{-1};
}

// `pen` among the frame's pens, once; its index there.
std::int16_t FramePlanner::addPen(TerminalPen pen) {
    const auto found = std::find(pens_.begin(), pens_.end(), pen);
    if (found != pens_.end()) {
        return static_cast<std::int16_t>(found - pens_.begin());
    }
    pens_.push_back(pen);
    return static_cast<std::int16_t>(pens_.size() - 1);
}

namespace {

// Where a change of pen is looked for first in a table of `slots`, a power of
// two: the top bits of a multiplicative hash.
std::size_t keptSlot(std::uint32_t key, std::size_t slots) {
    const auto bits = static_cast<unsigned>(std::countr_zero(slots));
    return static_cast<std::size_t>((std::uint64_t{key} * 0x9E3779B97F4A7C15U) >> (64U - bits));
}

}  // namespace

// Room for `more` changes of pen to be kept without the table growing, so
// that the bytes of those kept stay where they are until the next frame.
void FramePlanner::keepRoomForPenChanges(std::size_t more) {
    if (2 * (penChangesKept_ + more) <= keptPenChanges_.size()) {
        return;
    }
    std::vector<KeptPenChange> kept(
        std::bit_ceil(std::max<std::size_t>(64, 4 * (penChangesKept_ + more))));
    for (const KeptPenChange& change : keptPenChanges_) {
        if (change.key != 0) {
            std::size_t i = keptSlot(change.key, kept.size());
            while (kept[i].key != 0) {
                i = (i + 1) & (kept.size() - 1);
            }
            kept[i] = change;
        }
    }
    keptPenChanges_.swap(kept);
}

// The bytes writePenChange writes from `from` to `to`: written once for each
// pair of pens that has a code, and kept for the frames after.
std::string_view FramePlanner::penChangeBytes(const std::optional<TerminalPen>& from,
                                              TerminalPen to) {
    const auto write = [&](std::string& bytes) {
        ByteString sink(bytes);
        writePenChange(sink, from, to);
    };
    const std::optional<std::size_t> toCode = penCode(to);
    const std::optional<std::size_t> fromCode = from ? penCode(*from) : PenCodes;
    if (!toCode || !fromCode) {
        write(unkeptPenChanges_.emplace_back());
        return unkeptPenChanges_.back();
    }
    const auto key = static_cast<std::uint32_t>(1 + *fromCode * PenCodes + *toCode);
    std::size_t i = keptSlot(key, keptPenChanges_.size());
    while (keptPenChanges_[i].key != 0 && keptPenChanges_[i].key != key) {
        i = (i + 1) & (keptPenChanges_.size() - 1);
    }
    KeptPenChange& kept = keptPenChanges_[i];
    if (kept.key != key) {
        std::string bytes;
        write(bytes);
        if (bytes.size() > kept.bytes.size()) {  // none between the screen's colours is
            unkeptPenChanges_.push_back(std::move(bytes));
            return unkeptPenChanges_.back();
        }
        kept.key = key;
        kept.length = static_cast<std::uint8_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), kept.bytes.begin());
        ++penChangesKept_;
    }
    return {kept.bytes.data(), kept.length};
}

// The search through one row, its steps named: into the row, then from
// each column some pen has reached, on over unchanged cells to the next
// change and into the stretches of equal cells from there, and at the end
// what the row costs in each pen.  It works in the planner's working space:
// per column and pen, the fewest bytes that reach it (Never where nothing
// has) and how.  Made for one row and used at once, so that what it holds
// can stay in registers.
class FramePlanner::RowSearch {
  public:
    // The cheapest way from the pens that reached a column into each pen that
    // shows its cell (Never where none reached it), and the pen it is from.
    struct Into {
        int plainBytes = Never;
        int reverseBytes = Never;
        std::size_t plainFrom = 0;
        std::size_t reverseFrom = 0;
    };

    RowSearch(FramePlanner& planner, std::size_t index, TerminalCursor entry)
        : row_(planner.rows_[index]),
          states_(planner.states_),
          // The unknown pen, last, reaches only the row it is carried into.
          searched_(planner.carried_[states_ - 1] < Never ? states_ : states_ - 1),
          cost_(planner.cost_.data()),
          back_(&planner.back_[index * PlanWidth * planner.states_]),
          carried_(planner.carried_),
          carriedPens_(planner.carriedPens_),
          penChange_(planner.penChange_.data()),
          columns_(planner.columns_.data()),
          arrived_(planner.arrived_.data()),
          stamp_(++planner.rowsSearched_) {
        // Only the columns the row's plan may reach are cleared; their back
        // pointers are written whenever they are reached.
        std::fill(cost_ + at(row_.from, 0), cost_ + at(row_.last + 2, 0), Never);
        MovesIntoRow(entry, row_.row).bytesOfEach(row_.from, row_.first, movesInto_.data());
    }

    // Whether any pen has come to `c` from a column before it.
    bool arrivedAt(int c) const { return arrived_[c] == stamp_; }

    // Whether the columns before the row's first change need a search: a way
    // through them can be kept only where it comes to the change, or past
    // it, for as few bytes as the ways from the move into the row at the
    // change.  Where none can, every way through them costs more, in any pen
    // (pen changes one after another never cost fewer bytes than the one
    // change, a move into the row and a move on to the change never fewer
    // than the one move, and a stretch of more cells never fewer than one of
    // fewer: the tests TerminalBytes.ChangesOfPenAreNeverShorterThanOne,
    // TerminalBytes.AMoveAndAMoveOnAreNeverShorterThanOneMove and
    // TerminalBytes.MoreCellsOfAGlyphNeverCostFewerBytes).  The bytes of
    // those ways are worked out with the pens left aside, in two steps.
    //
    // First: every way before the change writes a glyph, of a byte at least,
    // unless a stretch of equal cells carries it past the change (a REP's
    // count may take more cells for no byte more; `rides`: the cell before
    // the change is as the change's).  Where the cheapest move to a column
    // before the change is no shorter than the move there (shorter, where one
    // rides), that settles it, and the columns need not even be described.
    bool cheapestMoveSettles(bool rides) const {
        const int* moves = movesInto_.data();
        const int cheapest = *std::min_element(moves, moves + (row_.first - row_.from));
        const int intoTheChange = moveInto(row_.first);
        return rides ? cheapest > intoTheChange : cheapest >= intoTheChange;
    }
    // Then, the columns described, the ways themselves: the stretch of equal
    // cells from a column is written to its end, and a move goes on to the
    // change; a stretch that runs on past the change is compared, at each end
    // it may stop at, with the same stretch written from the change.  True
    // where one may be kept.
    bool mayEnterBeforeTheChange() const {
        const int change = row_.first;
        const int intoTheChange = moveInto(change);
        const ColumnFacts& atTheChange = columns_[column(change)];
        // At a column before the change: the fewest bytes that wrote up to it.
        std::array<int, EntryRewrite + 1> written{};
        written.fill(Never);
        const auto writtenAt = [&](int c) -> int& { return written[column(c - row_.from)]; };
        for (int c = row_.from; c < change; ++c) {
            const ColumnFacts& facts = columns_[column(c)];
            const int here = std::min(moveInto(c), c > row_.from ? writtenAt(c) : Never);
            if (c > row_.from && writtenAt(c) < Never &&
                writtenAt(c) + shortestMoveBytesWithinRow(row_.row, c, change) <= intoTheChange) {
                return true;  // written to here, then on to the change
            }
            const int end = facts.sameUntil + 1;
            if (end < change) {
                writtenAt(end) = std::min(writtenAt(end), here + facts.repeated[column(end - c)]);
                continue;
            }
            if (end == change) {
                if (here + facts.repeated[column(end - c)] <= intoTheChange) {
                    return true;  // written up to the change
                }
                continue;
            }
            const auto costsMore = [&](int j) {
                return here + facts.repeated[column(j - c + 1)] >
                       intoTheChange + atTheChange.repeated[column(j - change + 1)];
            };
            for (int j = facts.nextRunEnd; j < facts.sameUntil;
                 j = columns_[column(j) + 1].nextRunEnd) {
                if (!costsMore(j)) {
                    return true;
                }
            }
            if (!costsMore(facts.sameUntil)) {
                return true;
            }
        }
        return false;
    }

    // Into the row at `c`, its first change or a column a few before it, in
    // each pen the last row ended with (before the first row, the pen the
    // terminal holds).  The row is entered before any pen comes to a column
    // from another, so where one has come for as many bytes, the entry is
    // the way kept.
    void enterAt(int c) const {
        const int move = moveInto(c);
        for (const PenBytes carried : carriedPens_) {
            const std::size_t i = at(c, carried.pen);
            if (carried.bytes + move <= cost_[i]) {
                cost_[i] = carried.bytes + move;
                back_[i] = {Entered, 0, carried.pen};
            }
        }
    }

    // Into the row at `c`, a column before its first change that no pen has
    // come to from another: the entry in each pen, and the cheapest way from
    // them into each pen that shows the cell, as moveOnAndChoosePens would
    // choose it.  No move on to the change follows: the move into the row
    // there is never longer than the move here and that move on added (the
    // test TerminalBytes.AMoveAndAMoveOnAreNeverShorterThanOneMove).
    Into enterBeforeTheChange(int c, const ColumnFacts& column) const {
        const int move = moveInto(c);
        const std::size_t held = states_ - 1;
        Into into;
        for (const PenBytes carried : carriedPens_) {
            const int here = carried.bytes + move;
            const std::size_t i = at(c, carried.pen);
            cost_[i] = here;
            back_[i] = {Entered, 0, carried.pen};
            const int* change = penChange_ + carried.pen * held;
            if (const int bytes = here + change[column.plain]; bytes < into.plainBytes) {
                into.plainBytes = bytes;
                into.plainFrom = carried.pen;
            }
            if (const int bytes = here + change[column.reverse]; bytes < into.reverseBytes) {
                into.reverseBytes = bytes;
                into.reverseFrom = carried.pen;
            }
        }
        return into;
    }

    // From each pen that has reached column `c`: on over unchanged cells to
    // the next change, in the same pen; and the cheapest way into each pen
    // that shows the cell, the first of equal ones, for the stretches from
    // `c`.
    Into moveOnAndChoosePens(int c, const ColumnFacts& column) const {
        const int moveOn =
            column.changed ? 0 : shortestMoveBytesWithinRow(row_.row, c, column.nextChange);
        const int* pens = cost_ + at(c, 0);
        const std::size_t held = states_ - 1;
        Into into;
        for (std::size_t p = 0; p < searched_; ++p) {
            const int here = pens[p];
            if (here >= Never) {
                continue;
            }
            if (!column.changed) {
                reach(column.nextChange, p, here + moveOn, {Moved, c, p});
            }
            const int* change = penChange_ + p * held;
            if (const int bytes = here + change[column.plain]; bytes < into.plainBytes) {
                into.plainBytes = bytes;
                into.plainFrom = p;
            }
            if (const int bytes = here + change[column.reverse]; bytes < into.reverseBytes) {
                into.reverseBytes = bytes;
                into.reverseFrom = p;
            }
        }
        return into;
    }

    // The stretches of equal cells from `c`, each ending where a change ends
    // or where the stretch does, in the plain pen and the reversed one
    // (where the cell has one) that show them, each from the pen `into`
    // chose for it.
    void writeStretchesFrom(int c, const ColumnFacts& column, const Into& into) const {
        const auto wrote = [&](int j) {
            const int glyphs = column.repeated[static_cast<std::size_t>(j - c + 1)];
            reach(j + 1, column.plain, into.plainBytes + glyphs, {Wrote, c, into.plainFrom});
            if (column.reversed) {
                reach(j + 1, column.reverse, into.reverseBytes + glyphs,
                      {Wrote, c, into.reverseFrom});
            }
        };
        for (int j = column.nextRunEnd; j < column.sameUntil;
             j = columns_[static_cast<std::size_t>(j) + 1].nextRunEnd) {
            wrote(j);
        }
        wrote(column.sameUntil);
    }

    // What the row's end costs in each pen, for the next row; the unknown
    // pen never ends a row, which writes at least one cell.
    void carryEnd() const {
        const std::size_t held = states_ - 1;
        carriedPens_.clear();
        for (std::size_t q = 0; q < held; ++q) {
            const int bytes = cost_[at(row_.last + 1, q)];
            carried_[q] = bytes;
            if (bytes < Never) {
                carriedPens_.push_back({q, bytes});
            }
        }
        carried_[held] = Never;
    }

  private:
    static std::size_t column(int c) { return static_cast<std::size_t>(c); }
    std::size_t at(int c, std::size_t pen) const { return column(c) * states_ + pen; }
    int moveInto(int c) const { return movesInto_[column(c - row_.from)]; }

    // `c` in `pen` for `bytes`, if that is fewer than any way before.
    void reach(int c, std::size_t pen, int bytes, Back how) const {
        const std::size_t i = at(c, pen);
        if (bytes < cost_[i]) {
            cost_[i] = bytes;
            back_[i] = how;
            arrived_[c] = stamp_;
        }
    }

    const PlannedRow& row_;
    // The moves into the row to each column from its start to its first
    // change, from where the last row left the cursor.
    std::array<int, EntryRewrite + 1> movesInto_{};
    std::size_t states_;
    std::size_t searched_;  // the pens that may reach this row: all, or all but the unknown
    int* cost_;
    Back* back_;
    std::vector<int>& carried_;
    std::vector<PenBytes>& carriedPens_;
    const int* penChange_;
    const ColumnFacts* columns_;
    // Per column: the stamp of the last row searched that a pen came to it in
    // from another column.  A stale stamp that matches after the count wraps
    // only sends a column down the general way, to the same result.
    std::uint32_t* arrived_;
    std::uint32_t stamp_;
};

// One row: what the search needs of its columns, then the search column by
// column, from the first change, or from before it where a way through the
// columns before it may pay.
void FramePlanner::planRow(const ShownScreen& shown, std::span<const ChangedRun> runs,
                           std::size_t index, TerminalCursor entry) {
    const PlannedRow& row = rows_[index];
    describeColumns(shown, runs, row);
    const RowSearch search(*this, index, entry);
    bool early = false;
    if (row.from < row.first && !search.cheapestMoveSettles(shown.at(row.row, row.first - 1) ==
                                                            shown.at(row.row, row.first))) {
        describeColumnsBeforeTheChange(shown, row);
        early = search.mayEnterBeforeTheChange();
    }
    for (int c = early ? row.from : row.first; c <= row.last; ++c) {
        const ColumnFacts& column = columns_[static_cast<std::size_t>(c)];
        if (c < row.first && !search.arrivedAt(c)) {
            search.writeStretchesFrom(c, column, search.enterBeforeTheChange(c, column));
            continue;
        }
        if (c <= row.first) {
            search.enterAt(c);
        } else if (!search.arrivedAt(c)) {
            continue;
        }
        const RowSearch::Into into = search.moveOnAndChoosePens(c, column);
        if (into.plainBytes < Never) {
            search.writeStretchesFrom(c, column, into);
        }
    }
    search.carryEnd();
}

// Of each column of the row from its first change on: whether it changes, the
// next change from it, the next end of a run, where the stretch of cells
// equal to it ends, what its glyph costs and the pens that show its cell.
void FramePlanner::describeColumns(const ShownScreen& shown, std::span<const ChangedRun> runs,
                                   const PlannedRow& row) {
    const auto column = [](int c) { return static_cast<std::size_t>(c); };
    for (int c = row.first; c <= row.last + 1; ++c) {
        columns_[column(c)].changed = false;
    }
    for (std::size_t r = row.runsBegin; r < row.runsEnd; ++r) {
        for (int c = runs[r].first; c <= runs[r].last; ++c) {
            columns_[column(c)].changed = true;
        }
    }
    const ShownCell* cells = &shown.at(row.row, 1);  // column c at [c - 1]
    for (int c = row.last, next = row.last, end = row.last; c >= row.first; --c) {
        ColumnFacts& facts = columns_[column(c)];
        const ShownCell cell = cells[c - 1];
        next = facts.changed ? c : next;
        end = facts.changed && !columns_[column(c) + 1].changed ? c : end;
        facts.nextChange = next;
        facts.nextRunEnd = end;
        facts.sameUntil = c < row.last && cell == cells[c] ? columns_[column(c) + 1].sameUntil : c;
        facts.repeated = repeatedBytes_[cell.character]->data();
    }
    describePens(shown, row, row.first, row.last);
}

// The same of the columns before the row's first change, which are searched
// only where a way through them may pay.
void FramePlanner::describeColumnsBeforeTheChange(const ShownScreen& shown, const PlannedRow& row) {
    const ShownCell* cells = &shown.at(row.row, 1);  // column c at [c - 1]
    const ColumnFacts& atTheChange = columns_[static_cast<std::size_t>(row.first)];
    for (int c = row.first - 1; c >= row.from; --c) {
        ColumnFacts& facts = columns_[static_cast<std::size_t>(c)];
        facts.changed = false;
        facts.nextChange = row.first;
        facts.nextRunEnd = atTheChange.nextRunEnd;
        facts.sameUntil =
            cells[c - 1] == cells[c] ? columns_[static_cast<std::size_t>(c) + 1].sameUntil : c;
        facts.repeated = repeatedBytes_[cells[c - 1].character]->data();
    }
    describePens(shown, row, row.from, row.first - 1);
}

// The pens that show the cells of columns `first` to `last` of the row.
void FramePlanner::describePens(const ShownScreen& shown, const PlannedRow& row, int first,
                                int last) {
    for (int c = first; c <= last; ++c) {
        ColumnFacts& facts = columns_[static_cast<std::size_t>(c)];
        const std::array<std::int16_t, 2> pens =
            attributePens_[static_cast<std::size_t>(attributeKey(shown.at(row.row, c).attribute))];
        facts.reversed = pens[1] >= 0;
        facts.plain = static_cast<std::uint16_t>(pens[0]);
        facts.reverse = static_cast<std::uint16_t>(facts.reversed ? pens[1] : pens[0]);
    }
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
            const Back how = back[static_cast<std::size_t>(column) * states + pen];
            if (how.kind() == Wrote) {
                actions_.push_back({Action::Kind::Write, row.row, how.column(), column - 1, pen});
            } else {
                actions_.push_back({Action::Kind::Move, row.row, column, column, pen});
            }
            pen = how.pen();
            if (how.kind() != Wrote && how.kind() != Moved) {
                break;  // entered the row
            }
            column = how.column();
        }
    }
}

void FramePlanner::send(const ShownScreen& shown, std::optional<TerminalPen>& pen,
                        TerminalCursor& cursor, std::string& out) {
    ByteBuffer sink(out);
    const std::size_t count = pens_.size();
    std::size_t held =
        pen ? static_cast<std::size_t>(std::find(pens_.begin(), pens_.end(), *pen) - pens_.begin())
            : count;
    for (auto action = actions_.rbegin(); action != actions_.rend(); ++action) {
        if (action->kind == Action::Kind::Move) {
            const ScreenPosition to{action->row, action->first};
            writeShortestMove(sink, cursor, to);
            cursor = {TerminalCursor::Kind::At, to};
            continue;
        }
        // writePenChange's bytes, as the plan counted them.
        sink.put(penChangeBytes_[held * count + action->pen]);
        held = action->pen;
        pen = pens_[action->pen];
        writeRepeated(sink, glyphUtf8(shown.at(action->row, action->first).character),
                      action->last - action->first + 1, abilities_.repeat);
        // After the last column the terminal waits to wrap.
        cursor = after(action->row, action->last);
    }
}

}  // namespace cascadix
