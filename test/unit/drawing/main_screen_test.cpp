// The main screen as the fixed drawings leave it at step 0: circuit diagram,
// timing diagram laid down hidden, help line, reveal cursor on column 11.  It
// is the golden main screen of step 0 with the cells of the live values
// (level indicators and their labels, readout, clock count) still blank.
#include <gtest/gtest.h>

#include <filesystem>

#include "drawing/circuit_diagram.h"
#include "drawing/timing_diagram.h"
#include "support/screen_dump.h"

namespace cascadix {
namespace {

using screen_dump::CellRange;

// Where the live values go, as the layout of the main screen has them.
// clang-format off
constexpr CellRange LiveCells[] = {
    {12, 2, 14}, {13, 2, 11}, {14, 2, 12},  // readout: "Binary : 0000", "Hexadec: 0", "Decimal: 0 "
    {15, 2, 13},                            // "Clock  :" and the count
    {13, 22, 25}, {14, 22, 25},             // FF1: labels and indicator
    {13, 36, 39}, {14, 36, 39},             // FF2
    {13, 50, 53}, {14, 50, 53},             // FF3
    {13, 64, 67}, {14, 64, 67},             // FF4
    {17, 8, 11}, {18, 8, 11},               // Clock
};
// clang-format on

TEST(MainScreen, FixedDrawingsAtStep0AreTheGoldenScreenWithoutItsLiveValues) {
    TextScreen screen;
    screen.clearScreen();
    drawCircuitDiagram(screen);
    drawTimingDiagram(screen);
    drawHelpLine(screen);
    moveRevealCursor(screen, 0);
    const auto golden = screen_dump::readTextFile(std::filesystem::path(CASCADIX_GOLDEN_DIR) /
                                                  "main_screen_step0.txt");
    ASSERT_TRUE(golden.has_value());
    EXPECT_EQ(screen_dump::describeDifferences(screen_dump::withBlankCells(*golden, LiveCells),
                                               screen_dump::dumpScreen(screen)),
              "");
    EXPECT_EQ(screen.attribute(), Normal);
}

}  // namespace
}  // namespace cascadix
