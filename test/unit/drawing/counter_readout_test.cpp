// The counter readout read back from the drawn flip-flop pictures: the value at
// every step forward and backward, the decimal's trailing blank, and what it
// reads and in which attribute it writes.
#include "drawing/counter_readout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "drawing/level_indicators.h"
#include "screen/cp437.h"

namespace cascadix {
namespace {

using main_screen::siteOf;

constexpr ScreenPosition Origin{12, 2};

void refresh(TextScreen& screen, BinaryText& binaryText) {
    refreshCounterReadout(screen, binaryText, Origin, siteOf(Signal::FF1), siteOf(Signal::FF2),
                          siteOf(Signal::FF3), siteOf(Signal::FF4));
}

// Columns 1 to 20 of a row: the readout and the blanks around it.
std::string readoutRow(const TextScreen& screen, int row) {
    std::string text;
    for (int column = 1; column <= 20; ++column) {
        text += glyphUtf8(screen.readCharacter(row, column));
    }
    return text;
}

struct ShownValue {
    int firstStep;
    int lastStep;
    const char* binary;
    const char* hexadecimal;
    const char* decimal;
};

// The value shown at each step, with the ripple's transient values.
// clang-format off
constexpr std::array<ShownValue, 24> ShownValues{{
    {0, 1, "0000", "0", "0 "},   {2, 4, "0001", "1", "1 "},   {5, 5, "0000", "0", "0 "},
    {6, 9, "0010", "2", "2 "},   {10, 12, "0011", "3", "3 "}, {13, 13, "0000", "0", "0 "},
    {14, 17, "0100", "4", "4 "}, {18, 20, "0101", "5", "5 "}, {21, 21, "0100", "4", "4 "},
    {22, 25, "0110", "6", "6 "}, {26, 28, "0111", "7", "7 "}, {29, 29, "0000", "0", "0 "},
    {30, 33, "1000", "8", "8 "}, {34, 36, "1001", "9", "9 "}, {37, 37, "1000", "8", "8 "},
    {38, 41, "1010", "A", "10"}, {42, 44, "1011", "B", "11"}, {45, 45, "1000", "8", "8 "},
    {46, 49, "1100", "C", "12"}, {50, 52, "1101", "D", "13"}, {53, 53, "1100", "C", "12"},
    {54, 57, "1110", "E", "14"}, {58, 60, "1111", "F", "15"}, {61, 62, "0000", "0", "0 "},
}};
// clang-format on

// The three rows, columns 1 to 20, expected at every step.
std::vector<std::array<std::string, 3>> expectedRowsByStep() {
    std::vector<std::array<std::string, 3>> rows(StepCount);
    for (const ShownValue& v : ShownValues) {
        for (int step = v.firstStep; step <= v.lastStep; ++step) {
            rows[static_cast<std::size_t>(step)] = {
                " Binary : " + std::string(v.binary) + "      ",
                " Hexadec: " + std::string(v.hexadecimal) + "         ",
                " Decimal: " + std::string(v.decimal) + "        "};
        }
    }
    return rows;
}

// Draws `step` and refreshes the readout, as the program loop does, then
// checks the three lines.
void showAndCheck(TextScreen& screen, BinaryText& binaryText, int step,
                  const std::array<std::string, 3>& expected) {
    SCOPED_TRACE("step " + std::to_string(step));
    drawStep(screen, static_cast<std::int16_t>(step));
    refresh(screen, binaryText);
    for (int line = 0; line < 3; ++line) {
        EXPECT_EQ(readoutRow(screen, Origin.row + line), expected[static_cast<std::size_t>(line)]);
        for (int column = 2; column <= 14; ++column) {
            EXPECT_EQ(screen.cell(Origin.row + line, column).attribute, Normal);
        }
    }
    EXPECT_FALSE(screen.cursorVisible());
}

TEST(CounterReadout, ShowsTheValueOfEveryStepWalkingForwardThenBackward) {
    const auto expected = expectedRowsByStep();
    TextScreen screen;
    screen.clearScreen();
    BinaryText binaryText;  // fresh, as at the first refresh of the program

    // Forward: step 61 follows "15" on the same screen, so its "0 " must blank the 5.
    for (int step = 0; step < StepCount; ++step) {
        showAndCheck(screen, binaryText, step, expected[static_cast<std::size_t>(step)]);
    }
    // Backward on the same screen and text: the same readout at every step.
    for (int step = StepCount - 1; step >= 0; --step) {
        showAndCheck(screen, binaryText, step, expected[static_cast<std::size_t>(step)]);
    }
}

TEST(CounterReadout, ReadsOnlyTheHighLineInTheTopLeftCellOfEachFlipFlop) {
    TextScreen screen;
    screen.clearScreen();
    BinaryText binaryText;

    // FF4 and FF2 show ─ (FF4's in Hidden: the attribute is not looked at);
    // FF3 shows a rising edge and FF1 a light block: both count as 0.
    screen.setAttribute(Hidden);
    screen.setPosition(13, 65, false);
    screen.writeText("─");
    screen.setAttribute(Reverse);
    screen.setPosition(13, 37, false);
    screen.writeText("─");
    screen.setPosition(13, 51, false);
    screen.writeText("┌");
    screen.setPosition(13, 23, false);
    screen.writeText("█");
    // The clock picture and the flip-flops' other cells are not read.
    screen.setPosition(17, 9, false);
    screen.writeText("───");
    screen.setPosition(14, 23, false);
    screen.writeText("─");
    screen.setPosition(13, 52, false);
    screen.writeText("─");

    screen.setAttribute(Normal);
    refresh(screen, binaryText);
    EXPECT_EQ(std::string(binaryText.digits.begin(), binaryText.digits.end()), "1010");
    EXPECT_EQ(readoutRow(screen, 12), " Binary : 1010      ");
    EXPECT_EQ(readoutRow(screen, 13), " Hexadec: A         ");
    EXPECT_EQ(readoutRow(screen, 14), " Decimal: 10        ");
}

TEST(CounterReadout, WritesInTheCurrentAttributeWithoutSettingOne) {
    TextScreen screen;
    screen.clearScreen();
    BinaryText binaryText;
    drawStep(screen, 60);
    screen.setAttribute(Reverse);
    screen.setPosition(1, 1, true);
    refresh(screen, binaryText);

    EXPECT_EQ(screen.attribute(), Reverse);
    EXPECT_FALSE(screen.cursorVisible());
    const std::array<int, 3> lastColumn{14, 11,
                                        12};  // "Binary : 1111", "Hexadec: F", "Decimal: 15"
    for (int line = 0; line < 3; ++line) {
        for (int column = 1; column <= 16; ++column) {
            const bool written =
                column >= 2 && column <= lastColumn[static_cast<std::size_t>(line)];
            EXPECT_EQ(screen.cell(Origin.row + line, column).attribute, written ? Reverse : Normal)
                << "row " << Origin.row + line << ", column " << column;
        }
    }
}

}  // namespace
}  // namespace cascadix
