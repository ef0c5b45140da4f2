// The main screen as the fixed drawings leave it at step 0, against its golden
// file: circuit diagram, timing diagram laid down hidden, help line, cursor on
// column 11.  Regenerate with CASCADIX_UPDATE_GOLDEN=1 when the drawings change.
#include <gtest/gtest.h>

#include <filesystem>

#include "circuit_diagram.h"
#include "screen_dump.h"
#include "timing_diagram.h"

namespace cascadix {
namespace {

TEST(MainScreen, FixedDrawingsAtStep0MatchTheGoldenScreen) {
    TextScreen screen;
    screen.clearScreen();
    drawCircuitDiagram(screen);
    drawTimingDiagram(screen);
    drawHelpLine(screen);
    moveRevealCursor(screen, 0);
    EXPECT_EQ(
        screen_dump::compareWithGolden(
            screen, std::filesystem::path(CASCADIX_SCREENS_GOLDEN_DIR) / "main_screen_step0.txt"),
        "");
    EXPECT_EQ(screen.attribute(), Normal);
}

}  // namespace
}  // namespace cascadix
