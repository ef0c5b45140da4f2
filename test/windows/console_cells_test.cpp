// The console's attribute bytes and characters for the screen model's cells.
#include <gtest/gtest.h>

#include "frontends/windows/windows_console.h"

namespace cascadix {
namespace {

// Checks that a cell's colours become the console's attribute bits, none for a hidden cell, and
// that code page 437 bytes become their Unicode characters.
TEST(ConsoleCells, AttributesAndGlyphs) {
    EXPECT_EQ(consoleAttribute(Normal), FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE);
    EXPECT_EQ(consoleAttribute(Reverse), BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE);
    EXPECT_EQ(consoleAttribute(Hidden), 0);
    // Foreground 15 is 8 + 7, intensity over red, green and blue; background 1 is blue alone.
    EXPECT_EQ(consoleAttribute({15, 1}), FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE |
                                             FOREGROUND_INTENSITY | BACKGROUND_BLUE);
    EXPECT_EQ(consoleCharacter('A'), L'A');
    EXPECT_EQ(consoleCharacter(196), L'\u2500');
    EXPECT_EQ(consoleCharacter(219), L'\u2588');
    EXPECT_EQ(consoleCharacter(182), L'\u2562');
}

}  // namespace
}  // namespace cascadix
