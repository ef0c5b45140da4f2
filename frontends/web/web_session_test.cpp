// The page's glue, built natively: the frames it lays out for the script, the
// cursor, the state and the screen reader's readout through a short run.
#include "web_session.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr int Columns = 80;
constexpr int Title = 0;
constexpr int Main = 1;
constexpr int Ended = 2;

int cellAt(int row, int column) {
    return (row - 1) * Columns + (column - 1);
}
// Where a cell's character code is in cascadixCells(): three bytes a cell.
std::size_t fieldsAt(int row, int column) {
    return static_cast<std::size_t>(cellAt(row, column)) * 3;
}

void keys(int code, int count) {
    for (int i = 0; i < count; ++i) {
        cascadixKey(code, 0);
    }
}

TEST(WebSession, StatesCursorAndReadoutThroughARun) {
    struct Case {
        const char* what;
        int code;
        int scanCode;
        int times;
        int state;
        int cursor;
        const char* announcement;
    };
    // The readouts of steps 0 and 10 as the golden screens show them.
    const Case cases[] = {
        {"title, cursor after the prompt", 0, 0, 0, Title, cellAt(25, 67), ""},
        {"any key: step 0", 'x', 0, 1, Main, -1,
         "Binary 0000, hexadecimal 0, decimal 0, clock count 0"},
        {"Right ten times: step 10", 0, 77, 10, Main, -1,
         "Binary 0011, hexadecimal 3, decimal 3, clock count 3"},
        {"Esc: the title", 27, 0, 1, Title, cellAt(25, 67), ""},
        {"Esc at the title: left, cursor at (1, 1)", 27, 0, 1, Ended, 0, ""},
    };
    cascadixStart();
    for (const Case& c : cases) {
        for (int i = 0; i < c.times; ++i) {
            cascadixKey(c.code, c.scanCode);
        }
        EXPECT_EQ(cascadixState(), c.state) << c.what;
        EXPECT_EQ(cascadixCursor(), c.cursor) << c.what;
        EXPECT_EQ(std::string(cascadixAnnouncement()), c.announcement) << c.what;
    }
}

TEST(WebSession, FramesCarryOnlyTheChangedCellsAsShown) {
    cascadixStart();
    ASSERT_EQ(cascadixFrame(), 25);  // nothing shown yet: every row whole
    const std::int32_t* runs = cascadixRuns();
    EXPECT_EQ(runs[0], 1);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[2], Columns);
    EXPECT_EQ(cascadixFrame(), 0);  // nothing changed

    keys('x', 1);
    ASSERT_GT(cascadixFrame(), 0);
    const std::uint8_t* cells = cascadixCells();
    // Row 1, column 12 holds the ┐ of the timing diagram's clock, hidden:
    // shown as a blank in light grey on black.  Row 25 starts the help line,
    // " ESCape".
    const std::size_t hidden = fieldsAt(1, 12);
    EXPECT_EQ(cells[hidden], ' ');
    EXPECT_EQ(cells[hidden + 1], 7);
    EXPECT_EQ(cells[hidden + 2], 0);
    EXPECT_EQ(cells[fieldsAt(25, 2)], 'E');

    // One step changes a few runs, never whole screens.
    keys(' ', 1);
    const int stepRuns = cascadixFrame();
    EXPECT_GT(stepRuns, 0);
    EXPECT_LT(stepRuns, 25);

    keys('q', 2);
    EXPECT_EQ(cascadixTakeBeeps(), 2);
    EXPECT_EQ(cascadixFrame(), 0);
    cascadixInvalidate();
    EXPECT_EQ(cascadixFrame(), 25);
}

TEST(WebSession, GlyphsAreTheLookAlikesOfTheCodes) {
    EXPECT_EQ(cascadixGlyph('A'), 'A');
    EXPECT_EQ(cascadixGlyph(196), 0x2500);  // ─
    EXPECT_EQ(cascadixGlyph(219), 0x2588);  // █
    EXPECT_EQ(cascadixGlyph(205), 0x2550);  // ═
}

}  // namespace
