// The frame planner: the fewest bytes that draw a frame's changed cells, over
// the cursor moves, colour changes and repeats of the terminal's byte
// vocabulary.  Pure: it is given what the terminal shows, its pen and its
// cursor, and plans, then writes the plan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/shown_screen.h"
#include "terminal/terminal_bytes.h"

namespace cascadix {

class FramePlanner {
  public:
    // REP is planned only where the terminal has it.
    void setAbilities(TerminalAbilities abilities) { abilities_ = abilities; }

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
    // One entry of the back pointers: how the cheapest way reached a column
    // of a row with a pen.
    struct Back {
        std::uint8_t kind = 0;
        std::uint8_t column = 0;
        std::uint16_t pen = 0;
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

    void planRows(std::span<const ChangedRun> runs);
    void choosePens(const ShownScreen& shown, const std::optional<TerminalPen>& pen);
    void planRow(const ShownScreen& shown, std::span<const ChangedRun> runs, std::size_t index,
                 TerminalCursor entry);
    void followBack(std::size_t pen);

    TerminalAbilities abilities_;
    // The working space, kept to spare allocations per frame.
    std::vector<PlannedRow> rows_;
    std::vector<TerminalPen> pens_;  // the pens this frame may use
    std::vector<int> penChange_;     // bytes from pen i (pens_.size(): unknown) to pen j
    std::vector<int> cost_;          // of the row planned: per column and pen
    std::vector<int> carried_;       // per pen: bytes up to the end of the last row planned
    std::vector<Back> back_;         // per row planned, column and pen
    std::vector<Action> actions_;    // the plan, last action first
    std::array<std::array<std::int16_t, 2>, 256> attributePens_{};  // plain, reversed
};

}  // namespace cascadix
