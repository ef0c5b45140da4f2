// Bytes per step: every frame of a whole walk through the counter (forward
// past the count reset, backward past step 0, rejected keys, back to the title
// and in again) stays within the greedy encoding and shows the model exactly;
// the byte totals of the walk are pinned, and they stay within 5% of the
// fewest bytes possible, found by brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/byte_optimum.h"
#include "support/emulated_terminal.h"
#include "support/greedy_bound.h"
#include "support/in_memory_run.h"
#include "support/key_bytes.h"
#include "support/screen_match.h"
#include "terminal/renderer.h"

namespace cascadix {
namespace {

using namespace testing;
using namespace pc;

void add(Keys& keys, int n, PcKey key) {
    keys.insert(keys.end(), n, key);
}

Keys wholeWalk() {
    Keys keys{AnyKey};                 // title -> main screen, step 0
    add(keys, 2 * 63 + 5, Space);      // two passes, through the count reset
    add(keys, 2 * 63 + 5, Backspace);  // backward past step 0
    add(keys, 9, Right);
    add(keys, 9, Left);
    keys.push_back(PcKey::ordinary('q'));  // rejected: a beep alone
    keys.push_back(Esc);                   // back to the title
    keys.push_back(AnyKey);                // and a fresh main screen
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
            continue;  // the first frame erases a terminal whose contents are not known
        }
        EXPECT_LE(frame.bytes.size(), frame.bound) << "frame " << i;
        sent += frame.bytes.size();
        bound += frame.bound;
    }
    EXPECT_GT(bound, sent / 2) << "the walk changes cells";
    RecordProperty("bytes_sent", static_cast<int>(sent));
    RecordProperty("greedy_bound", static_cast<int>(bound));
}

// The search's cost of every frame's plan is the bytes the plan sends: a
// sequence's cost counted apart from its writer would show here.  The whole
// walk, one key per frame and three, at 80x25 and on a larger terminal (where
// each new picture starts from the terminal's own colours, and the first pen
// is sent whole), and on a terminal without REP and back-colour erase.
TEST(StepBytes, EveryFramesPlannedCostIsTheBytesItSends) {
    struct Run {
        std::size_t keysPerFrame;
        TerminalSize size;
        TerminalAbilities abilities;
    };
    const TerminalAbilities neither{.repeat = false, .backColourErase = false};
    for (const Run run : {Run{1, {80, 25}, {}}, Run{3, {80, 25}, {}}, Run{1, {100, 30}, {}},
                          Run{1, {80, 25}, neither}}) {
        const std::vector<RenderedFrame> frames =
            runInMemory(wholeWalk(), run.keysPerFrame, run.size, run.abilities).frames;
        std::size_t planned = 0, all = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(static_cast<std::size_t>(frames[i].planned), frames[i].planSent)
                << "frame " << i << " of " << run.keysPerFrame << " keys each, at "
                << run.size.columns << "x" << run.size.rows;
            planned += frames[i].planSent;
            all += frames[i].bytes.size();
        }
        EXPECT_GT(planned, all / 2) << "most bytes are the planned cells";
    }
}

// CSI count b anywhere in the bytes.
bool sendsRepeat(std::string_view bytes) {
    for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
         at = bytes.find("\x1b[", at + 1)) {
        const std::size_t final = bytes.find_first_not_of("0123456789", at + 2);
        if (final != std::string_view::npos && bytes[final] == 'b') {
            return true;
        }
    }
    return false;
}

// What the terminal can do: REP only where it has it, and without back-colour
// erase every blank written after an erase, as an emulator that erases in its
// own colours shows, frame by frame over the whole walk.  The last case checks
// the check: relying on back-colour erase where there is none shows blanks in
// the terminal's own colours.
struct AbilitiesCase {
    const char* what = "";
    TerminalAbilities abilities;  // the renderer's
    bool backColourErase = true;  // the emulator's
    bool showsModel = true;       // every frame shows the model
    bool repeats = true;          // REP among the bytes
};
constexpr AbilitiesCase AbilitiesCases[] = {
    {"REP and bce", {.repeat = true, .backColourErase = true}, true, true, true},
    {"no REP", {.repeat = false, .backColourErase = true}, true, true, false},
    {"no bce", {.repeat = true, .backColourErase = false}, false, true, true},
    {"neither", {.repeat = false, .backColourErase = false}, false, true, false},
    {"bce relied on without it", {.repeat = true, .backColourErase = true}, false, false, true},
};

TEST(StepBytes, RepeatsAndErasesOnlyAsTheTerminalCan) {
    for (const AbilitiesCase& test : AbilitiesCases) {
        const std::vector<RenderedFrame> frames =
            runInMemory(wholeWalk(), 1, {80, 25}, test.abilities).frames;
        EmulatedTerminal terminal(TextScreen::Rows, TextScreen::Columns);
        terminal.setBackColourErase(test.backColourErase);
        bool shown = true, repeats = false;
        std::size_t sent = 0;
        for (const RenderedFrame& frame : frames) {
            terminal.feed(frame.bytes);
            shown = shown && firstDifference(terminal, frame.screen).empty();
            repeats = repeats || sendsRepeat(frame.bytes);
            sent += frame.bytes.size();
        }
        EXPECT_EQ(shown, test.showsModel) << test.what;
        EXPECT_EQ(repeats, test.repeats) << test.what;
        RecordProperty(test.what, static_cast<int>(sent));
    }
}

// The title, the main screen's build, then 63 steps forward from step 0 and
// 63 back.
std::vector<RenderedFrame> stepWalk() {
    Keys keys{AnyKey};
    add(keys, 63, Space);
    add(keys, 63, Backspace);
    return runInMemory(keys).frames;
}

TEST(StepBytes, TotalsOfTheWalkArePinned) {
    const std::vector<RenderedFrame> frames = stepWalk();
    ASSERT_EQ(frames.size(), 128u);
    std::size_t walk = 0, largest = 0;
    for (std::size_t i = 2; i < frames.size(); ++i) {
        walk += frames[i].bytes.size();
        largest = std::max(largest, frames[i].bytes.size());
    }
    // Deterministic: a change that sends more (or fewer) bytes shows here.
    // With the erase of the whole display (4 bytes, the cursor left where it
    // was) in place of the erase in two parts (10 bytes, the cursor left at
    // (2, 1)): the same walk, 2759 for the title and 1733 for the build.
    EXPECT_EQ(frames[0].bytes.size(), 2765u) << "title";
    EXPECT_EQ(frames[1].bytes.size(), 1739u) << "main screen built";
    EXPECT_EQ(walk, 21862u) << "126 steps";
    EXPECT_EQ(largest, 418u) << "largest step: the count reset";
}

// The renderer against the brute-force optimum over the same frames: never
// fewer bytes (that would be a move or a colour change the terminal does not
// make), and at most 5% more.
TEST(StepBytes, TheWalkStaysWithinFivePercentOfTheFewestBytes) {
    const std::vector<RenderedFrame> frames = stepWalk();
    testing::ByteOptimum optimum;
    std::size_t sent = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const TextScreen& screen = frames[i].screen;
        const bool newPicture = i == 0 || screen.clearCount() != frames[i - 1].screen.clearCount();
        const long beeps = screen.beepCount() - (i == 0 ? 0 : frames[i - 1].screen.beepCount());
        optimum.addFrame(screen, newPicture, static_cast<int>(beeps));
        sent += frames[i].bytes.size();
    }
    EXPECT_GE(sent, optimum.total());
    EXPECT_LE(static_cast<double>(sent), 1.05 * static_cast<double>(optimum.total()));
    RecordProperty("optimum", static_cast<int>(optimum.total()));
}

// The optimum itself, and the renderer beside it, on frames small enough to
// count by hand.
TEST(StepBytes, OptimumAndRendererCountedByHand) {
    TextScreen screen;
    screen.clearScreen();
    testing::ByteOptimum optimum;
    Renderer renderer;
    struct Frame {
        ScreenPosition at;
        CellAttribute attribute;
        std::string_view text;
        std::string_view bytes;  // what the renderer sends
        std::size_t total;       // the optimum after the frame
    };
    const Frame frames[] = {
        // ESC[0;37;40m ESC[H ESC[K LF ESC[J ESC[?25l: row 1 erased, then the
        // rest from (2, 1), blank, cursor hidden.
        {{1, 1}, Normal, "", "\x1b[0;37;40m\x1b[H\x1b[K\n\x1b[J\x1b[?25l", 26},
        {{5, 10}, Normal, "x", "\x1b[5;10Hx", 34},  // CUP, shorter than a move from (2, 1)
        {{5, 12}, Normal, "y", " y", 36},           // the blank between again
        {{5, 13}, Reverse, "z", "\x1b[7mz", 41},    // reverse video over 37;40
        {{6, 1}, Normal, "aaaaaa", "\n\r\x1b[27ma\x1b[5b", 53},  // LF CR, REP
        {{7, 7}, Normal, "─", "\n─", 57},                        // LF, 3 UTF-8 bytes
        // The line gives way: the blanks beside it are written too.
        {{7, 7}, Normal, " ", "\b\b   ", 62},
    };
    for (const Frame& frame : frames) {
        screen.setPosition(frame.at.row, frame.at.column, false);
        screen.setAttribute(frame.attribute);
        screen.writeText(frame.text);
        EXPECT_EQ(renderer.render(screen, 0, {80, 25}), frame.bytes) << frame.text;
        optimum.addFrame(screen, frame.text.empty(), 0);
        EXPECT_EQ(optimum.total(), frame.total) << frame.text;
    }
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
    // A line that gives way: the cells beside it are written too, row 4,
    // columns 4-6: ESC[4;4H ESC[37;40m "a b".
    TextScreen line;
    line.setPosition(4, 4, false);
    line.writeText("a─b");
    TextScreen gone;
    gone.setPosition(4, 4, false);
    gone.writeText("a b");
    EXPECT_EQ(greedyFrameBytes(line, gone, 0), 6u + 8u + 3u);
    // A letter beside the line that gives way: its cell alone, ESC[4;6H
    // ESC[37;40m "c".
    TextScreen letter;
    letter.setPosition(4, 4, false);
    letter.writeText("a─c");
    EXPECT_EQ(greedyFrameBytes(line, letter, 0), 6u + 8u + 1u);
    // The line in other colours only: its edge may lie beside it too, row 4,
    // columns 4-6: ESC[4;4H ESC[37;40m "a" ESC[30;47m "─" ESC[37;40m "b".
    TextScreen recoloured;
    recoloured.setPosition(4, 4, false);
    recoloured.writeText("a");
    recoloured.setAttribute(Reverse);
    recoloured.writeText("─");
    recoloured.setAttribute(Normal);
    recoloured.writeText("b");
    EXPECT_EQ(greedyFrameBytes(line, recoloured, 0), 6u + 8u + 1u + 8u + 3u + 8u + 1u);
    // Showing the cursor: ESC[?25h and the address it goes to.
    TextScreen cursor;
    cursor.setPosition(25, 67, true);
    EXPECT_EQ(greedyFrameBytes(before, cursor, 0), 6u + 8u);
}

}  // namespace
}  // namespace cascadix
