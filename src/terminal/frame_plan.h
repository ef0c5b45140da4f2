// The frame planner: the fewest bytes that draw a frame's changed cells, over
// the cursor moves, colour changes and repeats of the terminal's byte
// vocabulary.  Pure: it is given what the terminal shows, its pen and its
// cursor, and plans, then writes the plan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/shown_screen.h"
#include "terminal/terminal_bytes.h"

namespace cascadix {

class FramePlanner {
  public:
    FramePlanner();
    // It keeps views of bytes it holds itself.
    FramePlanner(const FramePlanner&) = delete;
    FramePlanner& operator=(const FramePlanner&) = delete;

    // REP is planned only where the terminal has it.
    void setAbilities(TerminalAbilities abilities);

    // Plans the bytes that write the cells of `runs` as `shown` holds them,
    // on a terminal that holds `pen` with its cursor at `cursor`, and returns
    // how many bytes the plan writes.  Rows are written top to bottom, each
    // left to right.
    int plan(const ShownScreen& shown, std::span<const ChangedRun> runs,
             const std::optional<TerminalPen>& pen, TerminalCursor cursor);
    // Writes the plan last made; `pen` and `cursor` become what the terminal
    // holds after it.
    void send(const ShownScreen& shown, std::optional<TerminalPen>& pen, TerminalCursor& cursor,
              std::string& out);

  private:
    // Columns 0 to 81 of a row in the plan: the cursor is after column 80 at 81.
    static constexpr std::size_t PlanWidth = TextScreen::Columns + 2;

    // One entry of the back pointers: how the cheapest way reached a column
    // of a row with a pen (the kind of step, the column it came from, the pen
    // it came from), packed in one word, which is written in one store.
    class Back {
      public:
        Back() = default;
        constexpr Back(std::uint8_t kind, int column, std::size_t pen)
            : packed_(kind | static_cast<std::uint32_t>(column) << 8U |
                      static_cast<std::uint32_t>(pen) << 16U) {}
        constexpr std::uint8_t kind() const { return packed_ & 0xFFU; }
        constexpr int column() const { return static_cast<int>(packed_ >> 8U & 0xFFU); }
        constexpr std::size_t pen() const { return packed_ >> 16U; }

      private:
        std::uint32_t packed_ = 0;
    };
    // A pen that has reached a column, and its bytes there.
    struct PenBytes {
        std::size_t pen = 0;
        int bytes = 0;
    };
    // What the search needs to know of a column of the row planned.
    struct ColumnFacts {
        bool changed = false;
        bool reversed = false;          // its cell has a reversed pen
        std::uint16_t plain = 0;        // the pens that show its cell
        std::uint16_t reverse = 0;      // (the plain one again where there is no reversed one)
        int nextChange = 0;             // from an unchanged column: the next change
        int nextRunEnd = 0;             // the end of the run it is in, or of the next one
        int sameUntil = 0;              // where the stretch of cells equal to it ends
        const int* repeated = nullptr;  // the bytes of each count of its glyph
    };
    struct PlannedRow {
        int row = 0;
        int first = 0;  // first changed column
        int last = 0;   // last changed column
        int from = 0;   // first column the plan may start writing at
        std::size_t runsBegin = 0;
        std::size_t runsEnd = 0;
    };
    struct Action {
        enum class Kind : std::uint8_t { Move, Write } kind = Kind::Move;
        int row = 0;
        int first = 0;  // a Move goes to `first`; a Write covers first .. last
        int last = 0;
        std::size_t pen = 0;
    };
    // The search through one row, over the working space below.
    class RowSearch;

    void planRows(std::span<const ChangedRun> runs);
    void choosePens(const ShownScreen& shown, const std::optional<TerminalPen>& pen);
    void addPensOf(CellAttribute attribute);
    std::int16_t addPen(TerminalPen pen);
    void keepRoomForPenChanges(std::size_t more);
    std::string_view penChangeBytes(const std::optional<TerminalPen>& from, TerminalPen to);
    void planRow(const ShownScreen& shown, std::span<const ChangedRun> runs, std::size_t index,
                 TerminalCursor entry);
    void describeColumns(const ShownScreen& shown, std::span<const ChangedRun> runs,
                         const PlannedRow& row);
    void describeColumnsBeforeTheChange(const ShownScreen& shown, const PlannedRow& row);
    void describePens(const ShownScreen& shown, const PlannedRow& row, int first, int last);
    void followBack(std::size_t pen);

    TerminalAbilities abilities_;
    // The working space, kept to spare allocations per frame.
    std::vector<PlannedRow> rows_;
    std::vector<TerminalPen> pens_;  // the pens this frame may use
    std::size_t states_ = 0;         // pens_.size() and the unknown pen
    // From pen i (pens_.size(): unknown) to pen j: the bytes writePenChange
    // writes, and how many.
    std::vector<std::string_view> penChangeBytes_;
    std::vector<int> penChange_;
    std::vector<TerminalPen> penChangesFor_;  // the pens_ the two were made for
    std::vector<int> cost_;                   // of the row planned: per column and pen
    std::vector<int> carried_;           // per pen: bytes up to the end of the last row planned
    std::vector<PenBytes> carriedPens_;  // the pens the last row planned ended with, in order
    std::vector<Back> back_;             // per row planned, column and pen
    std::vector<Action> actions_;        // the plan, last action first
    // By attribute: its pens (plain, reversed or -1) among the frame's, and
    // the frame they were found in (of framesPlanned_; the others are stale).
    std::array<std::array<std::int16_t, 2>, AttributeCount> attributePens_{};
    std::array<std::uint32_t, AttributeCount> attributeFrame_{};
    std::uint32_t framesPlanned_ = 0;
    std::array<ColumnFacts, PlanWidth + 1> columns_{};    // of the row planned
    std::array<std::uint32_t, PlanWidth + 1> arrived_{};  // see RowSearch
    std::uint32_t rowsSearched_ = 0;
    // The bytes of each count of cells of a glyph, as writeRepeated writes
    // them on this terminal (see repeatedBytesOfEachCount), by character code.
    std::array<const std::array<int, TextScreen::Columns + 1>*, 256> repeatedBytes_{};
    // The bytes of every change of pen written so far, kept from frame to
    // frame: by the codes of the two pens, in a table of open addressing.
    struct KeptPenChange {
        std::uint32_t key = 0;  // 0: none; else 1 and the codes
        std::uint8_t length = 0;
        std::array<char, 15> bytes{};
    };
    std::vector<KeptPenChange> keptPenChanges_;
    std::size_t penChangesKept_ = 0;
    std::deque<std::string> unkeptPenChanges_;  // of the frame, between pens without a code
};

}  // namespace cascadix
