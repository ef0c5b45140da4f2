// The fewest bytes that can draw a run of frames, found by brute force: for
// the byte tests and the benchmarks, as the yardstick of the renderer.  Written from the
// terminal's rules alone; it shares no code with the renderer.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "screen/text_screen.h"

namespace cascadix::testing {

// What the search may send, beside the glyphs.
struct OptimumRules {
    // EL and ECH erase in the pen's background (back-colour erase); terminals
    // without it leave the cells in their own colours.
    bool eraseInRow = false;
};

// Frames are drawn in turn, each row left to right and the rows top to
// bottom, and the cheapest way is searched over every column the cursor can
// be at and every pen the terminal can hold: cursor moves (CUP in its short
// forms, CHA, VPA, CUF, CUB, CUD, CUU, CR, LF, BS), unchanged cells written
// again, REP right after a glyph of one byte (tmux repeats no other), SGR
// with any of its parameters (colours, reverse video, reset).  Beside the
// cells that change, those left and right of a changing cell that showed a
// line, shade or block glyph, in that glyph's colours, must be written too: a
// terminal may have drawn the glyph's edge on them in the run it drew them in
// with it, and repaints only the cells it is sent.  The pen
// and the cursor carry over from frame to frame, over every way the earlier
// frames may have ended.
class ByteOptimum {
  public:
    explicit ByteOptimum(OptimumRules rules = {});

    // Adds the frame that shows `screen`, with `beeps` BEL bytes.  A new
    // picture (and the first frame, on a terminal whose contents are not
    // known) starts with ESC [ 2 J in a pen of the search's choosing.
    void addFrame(const TextScreen& screen, bool newPicture, int beeps);

    // The fewest bytes for all frames added so far.
    std::size_t total() const;

    // A way the frames so far may have ended: where the cursor is, the pen,
    // and the bytes that got there.
    struct End {
        int row = 0;     // 0: cursor not known
        int column = 0;  // 81: after a glyph in column 80, waiting to wrap
        int pen = -1;    // index into the pens, -1: not known
        long bytes = 0;
    };
    // A pen the terminal can hold.
    struct Pen {
        int foreground;
        int background;
        bool reverse;
    };
    // The indices of the pens that show each attribute (foreground, background).
    using Showing = std::map<std::pair<int, int>, std::vector<int>>;
    // The terminal's cells and the ways the frame may start from them.
    struct Start {
        std::vector<End> ends;
        std::vector<Cell> shown;
    };

  private:
    int penIndex(int foreground, int background, bool reverse);
    Showing pensShowing(const std::vector<Cell>& target);
    std::vector<Start> starts(bool newPicture, const Showing& showing,
                              const std::vector<long>& changes) const;
    void placeCursor(const std::vector<End>& ends, const TextScreen& screen, int beeps);

    OptimumRules rules_;
    std::vector<End> ends_;
    std::vector<Cell> shown_;  // what the terminal shows, after the frames so far
    bool first_ = true;
    bool cursorShown_ = false;
    bool shapeSent_ = false;
    std::vector<Pen> pens_;
};

}  // namespace cascadix::testing
