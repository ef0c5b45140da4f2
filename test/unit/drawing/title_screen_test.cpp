// The title screen against its golden file, drawn fresh, over the main screen
// and twice, and the regions that must stay blank.
#include "drawing/title_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "drawing/circuit_diagram.h"
#include "drawing/timing_diagram.h"
#include "support/screen_dump.h"

namespace cascadix {
namespace {

const std::filesystem::path Golden =
    std::filesystem::path(CASCADIX_GOLDEN_DIR) / "title_screen.txt";

// A main screen in mid-walk: revealed columns, Reverse columns left by
// backward steps, the help line in Reverse; Reverse current and the cursor shown.
TextScreen busyMainScreen() {
    TextScreen screen;
    screen.clearScreen();
    drawCircuitDiagram(screen);
    drawTimingDiagram(screen);
    drawHelpLine(screen);
    for (std::int16_t s = 0; s <= 20; ++s) {
        moveRevealCursor(screen, s);
    }
    for (std::int16_t s = 19; s >= 15; --s) {
        moveRevealCursor(screen, s);
    }
    screen.setAttribute(Reverse);
    screen.setPosition(5, 5, true);
    return screen;
}

struct TitleCase {
    const char* how;
    std::function<TextScreen()> draw;
};

const TitleCase TitleCases[] = {
    {"on a fresh screen",
     [] {
         TextScreen screen;
         drawTitleScreen(screen);
         return screen;
     }},
    // The attribute is set to Normal before the clear: no trace of Reverse stays.
    {"over the main screen",
     [] {
         TextScreen screen = busyMainScreen();
         drawTitleScreen(screen);
         return screen;
     }},
    {"twice in a row",
     [] {
         TextScreen screen;
         drawTitleScreen(screen);
         drawTitleScreen(screen);
         return screen;
     }},
};

TEST(TitleScreen, MatchesTheGoldenScreenHoweverItIsReached) {
    for (const TitleCase& c : TitleCases) {
        SCOPED_TRACE(c.how);
        const TextScreen screen = c.draw();
        EXPECT_EQ(screen_dump::compareWithGolden(screen, Golden), "");
        EXPECT_EQ(screen.attribute(), Normal);
        EXPECT_EQ(screen.position(), (ScreenPosition{25, 67}));
        EXPECT_TRUE(screen.cursorVisible());
    }
}

struct Region {
    int firstRow, lastRow, firstColumn, lastColumn;
};

// Around the logo box, around the title box, row 24, and around the prompt,
// including column 66 between the prompt and the cursor.
constexpr Region BlankRegions[] = {
    {1, 14, 1, 9},   {1, 14, 70, 80}, {15, 23, 1, 5},   {15, 23, 74, 80},
    {24, 24, 1, 80}, {25, 25, 1, 12}, {25, 25, 66, 80},
};

TEST(TitleScreen, LeavesTheRegionsAroundTheBoxesAndThePromptBlank) {
    const TextScreen screen = busyMainScreen();
    TextScreen title = screen;
    drawTitleScreen(title);
    for (const Region& region : BlankRegions) {
        for (int r = region.firstRow; r <= region.lastRow; ++r) {
            for (int c = region.firstColumn; c <= region.lastColumn; ++c) {
                EXPECT_EQ(title.cell(r, c), (Cell{' ', Normal})) << "row " << r << ", column " << c;
            }
        }
    }
}

}  // namespace
}  // namespace cascadix
