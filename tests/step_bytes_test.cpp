// Bytes per step: every frame of a whole walk through the counter (forward
// past the count reset, backward past step 0, rejected keys, back to the title
// and in again) stays within the greedy encoding and shows the model exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulated_terminal.h"
#include "greedy_bound.h"
#include "in_memory_run.h"
#include "screen_match.h"

namespace cascadix {
namespace {

using namespace testing;
using Keys = std::vector<std::string>;

const std::string Space = " ";
const std::string Right{"\0\x4d", 2};
const std::string Backspace = "\x08";
const std::string Left{"\0\x4b", 2};
const std::string Esc = "\x1b";

void add(Keys& keys, int n, const std::string& key) {
    keys.insert(keys.end(), n, key);
}

Keys wholeWalk() {
    Keys keys{"x"};                    // title -> main screen, step 0
    add(keys, 2 * 63 + 5, Space);      // two passes, through the count reset
    add(keys, 2 * 63 + 5, Backspace);  // backward past step 0
    add(keys, 9, Right);
    add(keys, 9, Left);
    keys.push_back("q");  // rejected: a beep alone
    keys.push_back(Esc);  // back to the title
    keys.push_back("x");  // and a fresh main screen
    add(keys, 3, Space);
    keys.push_back(Esc);
    return keys;
}

TEST(StepBytes, EveryFrameOfAWalkStaysWithinTheGreedyEncodingAndShowsTheModel) {
    const std::vector<RenderedFrame> frames = runInMemory(wholeWalk()).frames;
    ASSERT_EQ(frames.size(), wholeWalk().size() + 1);
    EmulatedTerminal terminal(TextScreen::Rows, TextScreen::Columns);
    std::size_t sent = 0, bound = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const RenderedFrame& frame = frames[i];
        terminal.feed(frame.bytes);
        ASSERT_EQ(firstDifference(terminal, frame.screen), "") << "frame " << i;
        if (i == 0) {
            continue;  // the first frame clears and paints everything
        }
        EXPECT_LE(frame.bytes.size(), frame.bound) << "frame " << i;
        sent += frame.bytes.size();
        bound += frame.bound;
    }
    EXPECT_GT(bound, sent / 2) << "the walk changes cells";
    RecordProperty("bytes_sent", static_cast<int>(sent));
    RecordProperty("greedy_bound", static_cast<int>(bound));
}

// The bound itself, on screens small enough to count by hand.
TEST(StepBytes, GreedyBoundCountsOneAddressPerRunAndOneColourChangePerAttributeChange) {
    TextScreen before;
    TextScreen after;
    EXPECT_EQ(greedyFrameBytes(before, after, 0), 0u);
    // Row 3, columns 5-6 in Normal: ESC[3;5H ESC[37;40m "ab".
    after.setPosition(3, 5, false);
    after.writeText("ab");
    EXPECT_EQ(greedyFrameBytes(before, after, 0), 6u + 8u + 2u);
    // Column 8 in Normal: a second run, same pen: ESC[3;8H "c".
    after.setPosition(3, 8, false);
    after.writeText("c");
    EXPECT_EQ(greedyFrameBytes(before, after, 0), 16u + 6u + 1u);
    // Row 12, column 40, "┐" in Reverse: ESC[12;40H ESC[30;47m and 3 UTF-8 bytes; two beeps.
    after.setPosition(12, 40, false);
    after.setAttribute(Reverse);
    after.writeText("┐");
    EXPECT_EQ(greedyFrameBytes(before, after, 2), 23u + 8u + 8u + 3u + 2u);
    // A Hidden character shows as a blank: no change from a blank in Normal.
    TextScreen hidden;
    hidden.setPosition(1, 1, false);
    hidden.setAttribute(Hidden);
    hidden.writeText("X");
    EXPECT_EQ(greedyFrameBytes(before, hidden, 0), 0u);
    // Showing the cursor: ESC[?25h and the address it goes to.
    TextScreen cursor;
    cursor.setPosition(25, 67, true);
    EXPECT_EQ(greedyFrameBytes(before, cursor, 0), 6u + 8u);
}

}  // namespace
}  // namespace cascadix
