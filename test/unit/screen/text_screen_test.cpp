// The screen model's rules: clearing, the write position with column 81, the
// wrap before a long text, the scroll of a line end, numbers, read-back, keys.
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "screen/cp437.h"

namespace cascadix {
namespace {

// Drives a TextScreen through its public calls and reads the result back from its cells. The tests
// set a position and an attribute, write, and then compare single cells, whole rows, the write
// position or the cursor. Rows run from 1 to 25 and columns from 1 to 80, but the write position
// can also stand at column 81, after a row has been filled, and the wrap and scroll tests rest on
// that. The helper rowText joins a row's glyphs as UTF-8 and drops the blanks at its end, so
// expected texts need no padding.
std::string rowText(const TextScreen& s, int row) {
    std::string out;
    for (int c = 1; c <= TextScreen::Columns; ++c) {
        out += glyphUtf8(s.readCharacter(row, c));
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

TEST(TextScreen, ClearFillsEveryCellWithBlankInCurrentAttribute) {
    TextScreen s;
    // The text and the moved position give clearScreen something to undo. The blanks must take the
    // attribute set after the text, not the one the text was written in.
    s.setPosition(5, 5, true);
    s.writeText("xyz");
    s.setAttribute(Reverse);
    s.clearScreen();
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(s.cell(r, c), (Cell{' ', Reverse}));
        }
    }
    EXPECT_EQ(s.position(), (ScreenPosition{1, 1}));
    EXPECT_EQ(s.attribute(), Reverse);
    // Clearing sends the write position home but leaves the cursor shown, as setPosition had set
    // it.
    EXPECT_TRUE(s.cursorVisible());
}

TEST(TextScreen, HiddenCellKeepsItsCharacterAndCanBeRewritten) {
    TextScreen s;
    s.setPosition(3, 20, false);
    s.setAttribute(Hidden);
    s.writeText("┐");
    // The corner goes in as UTF-8 and is read back as its code page 437 code.
    EXPECT_EQ(s.readCharacter(3, 20), 191);
    EXPECT_EQ(s.cell(3, 20).attribute, Hidden);
    const std::uint8_t code = s.readCharacter(3, 20);
    s.setPosition(3, 20, false);
    s.setAttribute(Reverse);
    // The code just read goes back in through the overload that takes code page bytes, so a hidden
    // cell can be shown again without turning its code into UTF-8 first.
    s.writeText(std::span<const std::uint8_t>(&code, 1));
    EXPECT_EQ(s.cell(3, 20), (Cell{191, Reverse}));
}

TEST(TextScreen, EightyCharactersOnRow25DoNotScroll) {
    TextScreen s;
    s.clearScreen();
    s.writeText("top");
    s.setPosition(25, 1, false);
    s.writeText(std::string(80, '#'));
    EXPECT_EQ(rowText(s, 1), "top");
    EXPECT_EQ(rowText(s, 25), std::string(80, '#'));
    // The 80th character leaves the position at column 81 of the same row, and the line end waits
    // until more text comes. If it came at once, filling row 25 would scroll and row 1 would be
    // lost. The cursor has no column 81 and stays at 80.
    EXPECT_EQ(s.position(), (ScreenPosition{25, 81}));
    EXPECT_EQ(s.cursorPosition(), (ScreenPosition{25, 80}));
}

TEST(TextScreen, CharacterAfterColumn80WrapsToNextRow) {
    TextScreen s;
    s.clearScreen();
    s.setPosition(3, 80, false);
    s.writeText("a");
    EXPECT_EQ(s.position(), (ScreenPosition{3, 81}));
    // At column 81 the room left is 81 - 81 = 0, so even a single character starts on the next
    // row.
    s.writeText("b");
    EXPECT_EQ(s.readCharacter(3, 80), 'a');
    EXPECT_EQ(s.readCharacter(4, 1), 'b');
    EXPECT_EQ(s.position(), (ScreenPosition{4, 2}));
    // A text longer than a row, from column 1, goes on at the next row's start.
    s.setPosition(6, 1, false);
    // Of these 82 characters 80 fill row 6, and the last two take columns 1 and 2 of row 7, which
    // leaves the position at column 3.
    s.writeText(std::string(80, 'c') + "de");
    EXPECT_EQ(s.readCharacter(6, 80), 'c');
    EXPECT_EQ(s.readCharacter(7, 1), 'd');
    EXPECT_EQ(s.readCharacter(7, 2), 'e');
    EXPECT_EQ(s.position(), (ScreenPosition{7, 3}));
}

TEST(TextScreen, TextLongerThanRoomLeftStartsOnNextRow) {
    struct Case {
        int column = 1;
        int length = 0;
        ScreenPosition firstCell;
    };
    // Room left is 81 minus the column; from column 1 nothing moves.
    const Case cases[] = {
        {71, 10, {5, 71}},  // exactly fits
        {72, 10, {6, 1}},   // one too many: line end first
        {1, 90, {5, 1}},    // column 1 never moves first
        {80, 1, {5, 80}},
    };
    for (const Case& c : cases) {
        TextScreen s;
        s.clearScreen();
        s.setPosition(5, c.column, false);
        s.writeText(std::string(static_cast<std::size_t>(c.length), 'x'));
        // From column 72 there are 81 - 72 = 9 cells left, so ten characters start on row 6; from
        // column 71 there are exactly ten, and the text stays.
        EXPECT_EQ(s.readCharacter(c.firstCell.row, c.firstCell.column), 'x')
            << "column " << c.column << " length " << c.length;
        // A text that moves down moves whole, so the cell it would have started in must still be
        // blank.
        if (c.firstCell.row == 6) {
            EXPECT_EQ(s.readCharacter(5, c.column), ' ');
        }
    }
}

TEST(TextScreen, LineEndOnRows24And25ScrollsRowsOneTo24) {
    // Row 25 lies outside the part that scrolls, yet a line end there acts like one on row 24:
    // both leave the position at row 24, column 1.
    for (int row : {24, 25}) {
        TextScreen s;
        s.clearScreen();
        for (int r = 1; r <= 25; ++r) {
            s.setPosition(r, 1, false);
            // Row 1 gets A, row 24 gets X and row 25 gets Y, so after the scroll a letter tells
            // which row it came from.
            s.writeText(std::string(1, static_cast<char>('A' + r - 1)));
        }
        // Set after the letters are written, so the new blank row 24 can be seen to take the
        // attribute in force at the scroll.
        s.setAttribute(Reverse);
        s.setPosition(row, 5, false);
        s.writeLine("");
        EXPECT_EQ(s.position(), (ScreenPosition{24, 1})) << row;
        EXPECT_EQ(s.readCharacter(1, 1), 'B') << "row 1's old contents are lost";
        EXPECT_EQ(s.readCharacter(23, 1), 'X');
        EXPECT_EQ(s.cell(24, 1), (Cell{' ', Reverse}));
        EXPECT_EQ(s.readCharacter(25, 1), 'Y') << "row 25 does not move";
    }
}

TEST(TextScreen, LineEndElsewhereMovesWithoutErasing) {
    TextScreen s;
    s.clearScreen();
    s.setPosition(10, 1, false);
    s.writeText("keep");
    s.setPosition(9, 30, false);
    // The line end moves from row 9 to the start of row 10, which already holds text that must
    // survive.
    s.writeLine("ab");
    EXPECT_EQ(s.position(), (ScreenPosition{10, 1}));
    EXPECT_EQ(rowText(s, 10), "keep");
}

TEST(TextScreen, NumberFormHasSignPlaceAndTrailingBlank) {
    struct Case {
        std::int16_t value;
        const char* text;
    };
    const Case cases[] = {{0, " 0 "},  {5, " 5 "},         {16, " 16 "},
                          {-1, "-1 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
    for (const Case& c : cases) {
        TextScreen s;
        s.clearScreen();
        s.setPosition(15, 10, false);
        s.writeNumber(c.value);
        std::string shown;
        for (int col = 10; col < 10 + static_cast<int>(std::string(c.text).size()); ++col) {
            shown += static_cast<char>(s.readCharacter(15, col));
        }
        EXPECT_EQ(shown, c.text);
        // The screen was cleared, so a missing trailing blank would look the same in the cells.
        // The column proves that it was written: " 5 " takes three cells, and 10 + 3 = 13.
        EXPECT_EQ(s.position().column, 10 + static_cast<int>(std::string(c.text).size()));
    }
}

TEST(TextScreen, NumberCountsAsOneTextForTheWrap) {
    TextScreen s;
    s.clearScreen();
    s.setPosition(2, 78, false);
    s.writeNumber(16);  // " 16 " needs 4 cells, 3 are left
    // The blank in the sign place takes column 1 of row 3, so the first digit stands in column 2.
    EXPECT_EQ(s.readCharacter(3, 2), '1');
    EXPECT_EQ(s.readCharacter(2, 78), ' ');
}

TEST(TextScreen, CursorFollowsEverySetPosition) {
    TextScreen s;
    EXPECT_FALSE(s.cursorVisible());
    s.setPosition(25, 67, true);
    EXPECT_TRUE(s.cursorVisible());
    EXPECT_EQ(s.cursorPosition(), (ScreenPosition{25, 67}));
    s.setPosition(1, 1, false);
    EXPECT_FALSE(s.cursorVisible());
}

TEST(TextScreen, APositionOffTheScreenIsTakenToItsNearestCell) {
    const struct {
        int row = 0;
        int column = 0;
        ScreenPosition kept;
    } cases[] = {
        {0, 0, {1, 1}},    {1, 0, {1, 1}},     {0, 1, {1, 1}},     {-7, 40, {1, 40}},
        {12, -1, {12, 1}}, {26, 81, {25, 80}}, {25, 80, {25, 80}}, {30, 5, {25, 5}},
    };
    for (const auto& c : cases) {
        TextScreen s;
        s.setPosition(c.row, c.column, true);
        // Row and column are limited separately: from (-7, 40) the row becomes 1 and column 40 is
        // kept.
        EXPECT_EQ(s.cursorPosition(), c.kept) << c.row << ',' << c.column;
    }
}

// Each cell reads back its own character, whatever its attribute; the write
// position and the cursor stay where they were.
TEST(TextScreen, ReadCharacterReturnsThatCellsCode) {
    TextScreen s;
    s.clearScreen();
    const struct {
        int row, column;
        std::string_view text;
        CellAttribute attribute;
        std::uint8_t code;
    } cells[] = {
        {1, 1, "a", Normal, 'a'},   {1, 80, "b", Reverse, 'b'}, {25, 1, "─", Hidden, 196},
        {25, 80, "█", Normal, 219}, {20, 21, "x", Normal, 'x'}, {21, 20, "y", Hidden, 'y'},
    };
    // All the cells are written before one is read, so a write that spoiled an earlier cell would
    // show. The pair (20, 21) and (21, 20) would catch a swap of row and column.
    for (const auto& c : cells) {
        s.setPosition(c.row, c.column, false);
        s.setAttribute(c.attribute);
        s.writeText(c.text);
    }
    s.setPosition(7, 7, true);
    for (const auto& c : cells) {
        EXPECT_EQ(s.readCharacter(c.row, c.column), c.code) << c.row << "," << c.column;
    }
    EXPECT_EQ(s.readCharacter(20, 20), ' ');
    EXPECT_EQ(s.position(), (ScreenPosition{7, 7}));
    EXPECT_TRUE(s.cursorVisible());
}

TEST(TextScreen, BeepLeavesScreenAndCountsOnce) {
    TextScreen s;
    s.clearScreen();
    s.setPosition(4, 4, false);
    const auto before = s.cells();
    s.beep();
    s.beep();
    EXPECT_EQ(s.cells(), before);
    EXPECT_EQ(s.position(), (ScreenPosition{4, 4}));
    // Taking the beeps sets their count back to 0, while beepCount keeps the total and is still 2
    // afterwards.
    EXPECT_EQ(s.takeBeeps(), 2);
    EXPECT_EQ(s.takeBeeps(), 0);
    EXPECT_EQ(s.beepCount(), 2);
}

}  // namespace
}  // namespace cascadix
