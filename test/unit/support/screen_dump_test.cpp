// The screen dump: one changed cell, attribute or cursor shows up as a
// difference on its own row, and Hidden cells show the character they keep.
#include "support/screen_dump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace cascadix {
namespace {

using screen_dump::describeDifferences;
using screen_dump::dumpScreen;

// Turns small screens into text and checks what the dump and the comparisons say about them. The
// helper sample returns a screen by value with eight Hidden cells at the start of row 3, so each
// test can change its own copy. The tests look for rows in the dump, read dumps back through
// parseScreen, and compare two dumps with describeDifferences, which gives an empty text when they
// agree.
TextScreen sample() {
    TextScreen screen;
    screen.clearScreen();
    screen.setPosition(3, 1, false);
    screen.setAttribute(Hidden);
    screen.writeText("┐ hidden");
    // Without this, what a test writes on its copy would be Hidden too, and the "one character"
    // change below would alter an attribute row as well.
    screen.setAttribute(Normal);
    return screen;
}

TEST(ScreenDump, HiddenCellsShowTheirCharacterAndAttributeSymbol) {
    const TextScreen screen = sample();
    // The corner is one cell but three bytes in UTF-8, so 8 glyphs and 72 blanks fill the 80 cells
    // while the string is 82 bytes long.
    EXPECT_EQ(screen_dump::characterRow(screen, 3), "┐ hidden" + std::string(72, ' '));
    EXPECT_EQ(screen_dump::attributeRow(screen, 3), std::string(8, 'H') + std::string(72, '.'));
    const std::string dump = dumpScreen(screen);
    // Row 3 stands in the dump twice under the same prefix, once with its characters and once with
    // its attribute symbols.
    EXPECT_NE(dump.find("03|┐ hidden"), std::string::npos);
    EXPECT_NE(dump.find("03|HHHHHHHH....."), std::string::npos);
    EXPECT_NE(dump.find("cursor: hidden"), std::string::npos);
}

// Every golden screen read back gives the screen that writes it out again,
// and a dump cut short or with an unknown attribute gives none.
TEST(ScreenDump, GoldenScreensLoadBackToTheSameDump) {
    for (const char* name :
         {"title_screen.txt", "main_screen_step0.txt", "main_screen_step62.txt"}) {
        const auto text =
            screen_dump::readTextFile(std::filesystem::path(CASCADIX_GOLDEN_DIR) / name);
        ASSERT_TRUE(text.has_value()) << name;
        const auto screen = screen_dump::parseScreen(*text);
        ASSERT_TRUE(screen.has_value()) << name;
        EXPECT_EQ(describeDifferences(*text, dumpScreen(*screen)), "") << name;
    }
    const std::string dump = dumpScreen(sample());
    EXPECT_TRUE(screen_dump::parseScreen(dump).has_value());
    EXPECT_FALSE(screen_dump::parseScreen(dump.substr(0, dump.size() / 2)).has_value());
    std::string unknown = dump;
    // The last "03|" is the one before the attribute symbols, and 3 more steps over the prefix to
    // column 1. In the character row an x would be an ordinary character and prove nothing.
    unknown[unknown.rfind("03|") + 3] = 'x';
    EXPECT_FALSE(screen_dump::parseScreen(unknown).has_value());
}

TEST(ScreenDump, ReportsEachKindOfChangeOnItsRow) {
    const struct {
        const char* change;
        std::function<void(TextScreen&)> apply;
        const char* reportedLine;
    } changes[] = {
        {"one character",
         [](TextScreen& s) {
             s.setPosition(17, 40, false);
             s.writeText("x");
         },
         "17|"},
        {"one attribute",
         [](TextScreen& s) {
             s.setPosition(25, 80, false);
             // The cell is blank already, so only its attribute changes. Filling the last cell of
             // row 25 does not scroll, so the other rows stay as they were.
             s.setAttribute(Reverse);
             s.writeText(" ");
         },
         "25|"},
        {"a hidden character",
         [](TextScreen& s) {
             s.setPosition(3, 1, false);
             // The old corner was Hidden as well, so the attribute row stays equal and only the
             // character row differs.
             s.setAttribute(Hidden);
             s.writeText("┌");
         },
         "03|┌"},
        {"the cursor shown", [](TextScreen& s) { s.setPosition(25, 67, true); },
         "cursor: visible at row 25, column 67"},
    };
    const std::string expected = dumpScreen(sample());
    EXPECT_EQ(describeDifferences(expected, expected), "");
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        TextScreen screen = sample();
        c.apply(screen);
        const std::string report = describeDifferences(expected, dumpScreen(screen));
        EXPECT_NE(report.find(c.reportedLine), std::string::npos) << report;
        // Only the changed line is reported: one "line" heading.
        EXPECT_EQ(report.find("line ", report.find("line ") + 1), std::string::npos) << report;
    }
}

TEST(ScreenDump, MissingGoldenFileIsAFailureNotAMatch) {
    // An empty text means a match, so a file that cannot be read must give some text, or a lost
    // golden file would pass as equal.
    EXPECT_NE(screen_dump::compareWithGolden(sample(), "/nonexistent/golden.txt"), "");
}

}  // namespace
}  // namespace cascadix
