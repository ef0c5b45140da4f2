// The greedy bound, counted cell by cell, and the in-memory terminal that
// runs the program loop and renders its frames.
#include "greedy_frame.h"

#include <utility>

#include "cp437.h"
#include "program_loop.h"

namespace cascadix::testing {
namespace {

// Prices a frame by the greedy encoding and, next to that bound, records what the real renderer
// produces for the same screens. The program loop calls the key source at each wait; the source
// renders, prices against the last recorded frame and feeds more keys, until an exception ends the
// run and the frames are handed back.
std::size_t digits(int n) {
    std::size_t d = 1;
    for (; n >= 10; n /= 10) ++d;
    return d;
}

// ESC [ row ; col H
std::size_t cursorAddress(int row, int column) {
    return 4 + digits(row) + digits(column);
}

// ESC [ fg ; bg m, with the codes 30-37 or 90-97 and 40-47.
std::size_t selectGraphics(CellAttribute a) {
    // Foreground 7 gives 37 and 9 gives 91.
    const int foreground = a.foreground < 8 ? 30 + a.foreground : 90 + a.foreground - 8;
    return 4 + digits(foreground) + digits(40 + a.background);
}

constexpr std::size_t CursorVisibility = 6;  // ESC [ ? 25 h or l

}  // namespace

Cell shownCell(Cell cell) {
    const CellAttribute a = cell.attribute;
    if (a.foreground != a.background) return cell;
    // The character is dropped, so two hidden cells on one background compare equal whatever they
    // hold.
    return {' ', {static_cast<std::uint8_t>(a.background == 0 ? 7 : 0), a.background}};
}

std::size_t greedyFrameBytes(const TextScreen& before, const TextScreen& after, int beeps) {
    std::size_t bytes = 0;
    bool penKnown = false;
    CellAttribute pen{};
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        bool inRun = false;
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            const Cell want = shownCell(after.cell(r, c));
            // An unchanged cell ends the run, so the next changed one pays for a new cursor
            // address, even after a gap of one cell.
            if (want == shownCell(before.cell(r, c))) {
                inRun = false;
                continue;
            }
            if (!inRun) bytes += cursorAddress(r, c);
            inRun = true;
            if (!penKnown || pen != want.attribute) bytes += selectGraphics(want.attribute);
            penKnown = true;
            pen = want.attribute;
            bytes += glyphUtf8(want.character).size();
        }
    }
    bytes += static_cast<std::size_t>(beeps);
    if (before.cursorVisible() != after.cursorVisible()) bytes += CursorVisibility;
    if (after.cursorVisible()) {
        const ScreenPosition at = after.cursorPosition();
        bytes += cursorAddress(at.row, at.column);
    }
    return bytes;
}

// Zero keys per wait would never advance next_, and the script would never end.
RenderingKeySource::RenderingKeySource(std::vector<std::string> keys, std::size_t keysPerWait)
    : keys_(std::move(keys)), keysPerWait_(keysPerWait == 0 ? 1 : keysPerWait) {}

void RenderingKeySource::waitForKeys(TextScreen& screen) {
    RenderedFrame frame;
    const int beeps = screen.takeBeeps();
    renderer_.render(screen, beeps, {TextScreen::Columns, TextScreen::Rows}, frame.bytes);
    // Must precede the push_back, while back() is still the previous frame.
    if (!frames_.empty()) frame.bound = greedyFrameBytes(frames_.back().screen, screen, beeps);
    frame.screen = screen;
    frames_.push_back(std::move(frame));
    // Thrown only after recording, so the last keys' effect has its frame; an empty script still
    // yields one.
    if (next_ == keys_.size()) throw SessionEnded{-1};
    // The last batch may be short: 5 keys at 2 per wait go as 2, 2, 1.
    for (std::size_t i = 0; i < keysPerWait_ && next_ < keys_.size(); ++i)
        screen.pushKey(keys_[next_++]);
}

std::vector<RenderedFrame> renderRun(const std::vector<std::string>& keys, TextScreen& screen,
                                     std::size_t keysPerWait) {
    RenderingKeySource source(keys, keysPerWait);
    ProgramLoop loop(screen, source);
    try {
        loop.run();
    } catch (const SessionEnded&) {
    }
    return source.frames();
}

}  // namespace cascadix::testing
