// The greedy frame encoding, the size every frame must stay within, and an
// in-memory terminal that renders each frame the way the real one does.
// Shared by the byte-count test, the benchmarks and the fuzzers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "key_source.h"
#include "renderer.h"
#include "text_screen.h"

namespace cascadix::testing {

// A cell as the terminal shows it: text in its own background colour is a
// blank, in the visible pen on that background.
Cell shownCell(Cell cell);

// Bytes of the greedy encoding from what `before` shows to what `after`
// shows: for each run of consecutive changed cells on a row one
// ESC [ row ; col H, an ESC [ fg ; bg m wherever the attribute differs from
// the one last sent (none is taken as sent at the start), and the glyphs'
// UTF-8 bytes.  Then one BEL per beep, and for the cursor ESC [ ? 25 h/l when
// its visibility changes and one ESC [ row ; col H to it while it is shown.
std::size_t greedyFrameBytes(const TextScreen& before, const TextScreen& after, int beeps);

// One frame as the in-memory terminal rendered it.
struct RenderedFrame {
    std::string bytes;
    // The greedy bound from the previous frame; 0 for the first frame, which
    // clears the terminal and paints everything.
    std::size_t bound = 0;
    TextScreen screen;  // what the frame shows
};

// A key source that plays the terminal in memory: each wait renders the
// screen at 80x25 as the terminal does (only the changes, pending beeps as
// BEL), records the frame, then queues the next `keysPerWait` keys of the
// script.  Once the script is used up the session ends with status -1.
class RenderingKeySource : public KeySource {
  public:
    explicit RenderingKeySource(std::vector<std::string> keys, std::size_t keysPerWait = 1);
    void waitForKeys(TextScreen& screen) override;

    const std::vector<RenderedFrame>& frames() const { return frames_; }

  private:
    std::vector<std::string> keys_;
    std::size_t keysPerWait_;
    std::size_t next_ = 0;
    Renderer renderer_;
    std::vector<RenderedFrame> frames_;
};

// Runs the real program loop over an in-memory screen on `keys` and returns
// its frames; `screen` ends as the program left it.
std::vector<RenderedFrame> renderRun(const std::vector<std::string>& keys, TextScreen& screen,
                                     std::size_t keysPerWait = 1);

}  // namespace cascadix::testing
