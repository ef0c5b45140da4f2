// The real program run in memory: keys go into a Session, and every frame is
// rendered as the terminal renders it.  For the byte-count tests, the
// benchmarks and the fuzzers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "display/size_notice.h"
#include "screen/pc_key.h"
#include "screen/text_screen.h"
#include "terminal/terminal_bytes.h"

namespace cascadix::testing {

using Keys = std::vector<PcKey>;

// One frame as the in-memory terminal rendered it.
struct RenderedFrame {
    std::string bytes;
    // The greedy bound from the previous frame; 0 for the first frame, which
    // erases a terminal whose contents are not known.
    std::size_t bound = 0;
    TextScreen screen;  // what the frame shows
    // The frame's changed cells: the bytes the renderer's plan for them was
    // searched to cost, and the bytes it sent for them.
    int planned = 0;
    std::size_t planSent = 0;
};

struct InMemoryRun {
    std::vector<RenderedFrame> frames;
    TextScreen screen;   // as the program left it
    bool ended = false;  // the program ended before the keys ran out
};

// Runs the program on `keys`, `keysPerWait` of them between two frames, on a
// terminal of `size` (80x25 by default) that can do what `abilities` say:
// the title frame first, then one frame after each group of keys, none after
// the program has ended.
InMemoryRun runInMemory(const Keys& keys, std::size_t keysPerWait = 1,
                        TerminalSize size = {TextScreen::Columns, TextScreen::Rows},
                        TerminalAbilities abilities = {});

}  // namespace cascadix::testing
