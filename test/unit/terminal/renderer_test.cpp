// The renderer's bytes: nothing for an unchanged frame, the shortest moves,
// colours and cursor sent only on change, Hidden as a blank, the too-small
// notice, beeps, and the hand-back sequence.
#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "screen/cp437.h"
#include "screen/utf8.h"

namespace cascadix {
namespace {

constexpr TerminalSize Fits{80, 25};

class RendererTest : public ::testing::Test {
  public:
    void SetUp() override {
        screen.setAttribute(Normal);
        screen.clearScreen();
        first = renderer.render(screen, 0, Fits);
    }
    std::string frame(TerminalSize size = Fits) {
        return renderer.render(screen, screen.takeBeeps(), size);
    }
    void put(int row, int column, std::string_view text, CellAttribute attribute = Normal) {
        screen.setPosition(row, column, false);
        screen.setAttribute(attribute);
        screen.writeText(text);
        screen.setAttribute(Normal);
    }

    TextScreen screen;
    Renderer renderer;
    std::string first;
};

TEST_F(RendererTest, FirstFrameErasesInTheColoursOfTheBlanks) {
    // A blank screen in Normal: one erase in explicit colours, no cell.
    EXPECT_EQ(first, "\x1b[0;37;40m\x1b[H\x1b[K\n\x1b[J\x1b[?25l");
}

TEST(RendererLargerTerminal, FirstFrameClearsInTheTerminalsColoursAndPaintsEveryCell) {
    // Beyond 80x25 the terminal keeps its own colours, so no erase in ours.
    TextScreen screen;
    screen.clearScreen();
    Renderer renderer;
    const std::string first = renderer.render(screen, 0, {100, 30});
    EXPECT_EQ(first.rfind("\x1b[0m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[0;37;40m", 0), 0u) << first;
    EXPECT_EQ(first.find("\x1b[J", 17), std::string::npos) << "no erase after the clear";
    // Every one of the 2000 cells is sent: as a glyph or repeated.
    std::size_t cells = 0;
    for (std::size_t at = 0; at < first.size(); ++at) {
        if (first[at] == ' ') {
            ++cells;
        } else if (first[at] == '\x1b') {
            const std::size_t final = first.find_first_not_of("[0123456789;?", at + 1);
            ASSERT_NE(final, std::string::npos);
            if (first[final] == 'b') {
                cells += std::stoul(first.substr(at + 2, final - at - 2));
            }
            at = final;
        }
    }
    EXPECT_EQ(cells, 2000u);
}

TEST_F(RendererTest, NewPictureIsErasedFirstThenOnlyItsNonBlankCellsAreSent) {
    put(3, 3, "old");
    put(20, 70, "text", Reverse);
    put(21, 1, "x");
    frame();
    // A new picture: cleared, mostly blank in Reverse, two cells in Normal.
    screen.setAttribute(Reverse);
    screen.clearScreen();
    put(1, 1, "n ");
    // The erase in the blanks' colours; Normal is those swapped.
    // The erase leaves the cursor at (2, 1).
    EXPECT_EQ(frame(), "\x1b[30;47m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[7mn ");
    // The same picture drawn again after a clear still erases once: the old
    // picture's cells may have left traces the erase removes.
    screen.setAttribute(Reverse);
    screen.clearScreen();
    put(1, 1, "n ");
    EXPECT_EQ(frame(), "\x1b[27m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[7mn ")
        << "the erase never in reverse video";
}
TEST_F(RendererTest, UnchangedFrameSendsNothing) {
    EXPECT_EQ(frame(), "");
    // Changes that leave the terminal's picture as it is send nothing either.
    put(3, 3, "┐", Hidden);  // hidden text over a blank still shows a blank
    screen.setPosition(9, 9, false);
    EXPECT_EQ(frame(), "");
}

TEST_F(RendererTest, SingleCellIsOneMoveAndOneGlyph) {
    put(5, 10, "x");
    EXPECT_EQ(frame(), "\x1b[5;10Hx");
    put(12, 1, "│");
    EXPECT_EQ(frame(), "\x1b[12H\xe2\x94\x82");
}

TEST_F(RendererTest, ColoursAndPositionAreNotSentTwice) {
    put(3, 3, "ab");
    put(3, 6, "c");  // one unchanged blank between: resent rather than moved over
    put(3, 20, "d");
    EXPECT_EQ(frame(), "\n  ab c\x1b[20Gd") << "from (2, 1), where the erase left the cursor";

    // Reverse video over the colours already set, and CR LF to the next row.
    put(7, 5, "RR", Reverse);
    put(7, 7, "N");
    put(8, 1, "R", Reverse);
    EXPECT_EQ(frame(), "\x1b[7;5H\x1b[7mRR\x1b[27mN\n\r\x1b[7mR");
    put(8, 2, "S", Reverse);
    EXPECT_EQ(frame(), "S") << "pen and position still known";
}

TEST_F(RendererTest, HiddenShowsABlankNeverTheGlyph) {
    put(4, 4, "┐", Reverse);
    ASSERT_EQ(frame(), "\n\n   \x1b[7m\xe2\x94\x90");  // from (2, 1), where the erase left it
    // Blanks in other colours beside it never had the line's edge: the cell
    // alone is written.
    put(4, 4, "┐", Hidden);
    EXPECT_EQ(frame(), "\b\x1b[27m ");
    put(4, 4, "┐", Reverse);
    EXPECT_EQ(frame(), "\b\x1b[7m\xe2\x94\x90");
}

// A line or block glyph that gives way: the unchanged cells left and right of
// it are written again, as a terminal may have drawn the glyph's edge on them
// and repaints only what it is sent.  Above and below stay as they are.
struct OverhangCase {
    const char* what;
    int row;
    int column;
    std::string_view before;  // the cells from (row, column), drawn first
    int changedAt;            // then the cell at (row, changedAt) becomes ...
    std::string_view now;     // ... this
    std::string_view bytes;   // the frame that shows it
};
constexpr OverhangCase OverhangCases[] = {
    {"line to blank", 6, 9, "a─b", 10, " ", "\b\b\ba b"},
    {"block to another block", 6, 9, "a█b", 10, "▄",
     "\b\b\ba\xe2\x96\x84"
     "b"},
    {"letter between lines", 6, 9, "─x─", 10, "y", "\b\by"},
    {"blank to line", 6, 9, "a b", 10, "─", "\b\b\xe2\x94\x80"},
    {"in column 1", 6, 1, "─b", 1, " ", "\r b"},
    {"in column 80", 6, 79, "a─", 80, " ", "\r\x1b[79Ga "},
    {"two lines, one cell between", 6, 9, "a─x─b", 12, " ", "\b\b\bx b"},
    {"shade to blank", 6, 9, "a░b", 10, " ", "\b\b\ba b"},
};

TEST_F(RendererTest, CellsBesideAChangedLineOrBlockAreWrittenAgain) {
    for (const OverhangCase& test : OverhangCases) {
        put(test.row, test.column, test.before);
        frame();
        put(test.row, test.changedAt, test.now);
        EXPECT_EQ(frame(), test.bytes) << test.what;
        put(test.row, test.column, std::string(cellCount(test.before), ' '));
        frame();
    }
}

// Of all 256 codes, exactly the box-drawing and block glyphs of Unicode
// (U+2500 to U+259F) have the cells beside them written again when they give
// way: "a", the code, "b", then a blank in the code's place.
TEST_F(RendererTest, OnlyLineAndBlockGlyphsHaveTheirNeighboursWrittenAgain) {
    for (int code = 0; code < 256; ++code) {
        if (code == ' ') {
            continue;
        }
        const char32_t glyph = decodeUtf8(glyphUtf8(static_cast<std::uint8_t>(code))).codePoint;
        const bool lineOrBlock = glyph >= 0x2500 && glyph <= 0x259F;
        renderer.handedBack();  // a display that has shown nothing yet
        SetUp();
        const std::uint8_t codes[] = {'a', static_cast<std::uint8_t>(code), 'b'};
        screen.setPosition(6, 9, false);
        screen.writeText(std::span<const std::uint8_t>(codes));
        frame();
        put(6, 10, " ");
        EXPECT_EQ(frame(), lineOrBlock ? "\b\b\ba b" : "\b\b ") << "code " << code;
    }
}

// The same glyph written again on its own in other colours: the letters
// drawn in one run with it keep its edge unless they are written too, each
// in its own colours.
TEST_F(RendererTest, ALineInOtherColoursHasTheLettersOfItsRunWrittenAgain) {
    put(6, 9, "a─b");
    frame();
    put(6, 10, "─", Reverse);
    EXPECT_EQ(frame(), "\b\b\ba\x1b[7m\xe2\x94\x80\x1b[27mb");
    // Now in other colours than the letters: back to normal, the line alone.
    put(6, 10, "─");
    EXPECT_EQ(frame(), "\b\b\xe2\x94\x80");
}

TEST_F(RendererTest, CellsAboveAndBelowAChangedLineAreNotWrittenAgain) {
    put(5, 10, "│");
    put(6, 10, "│");
    put(7, 10, "│");
    frame();
    put(6, 10, " ");
    EXPECT_EQ(frame(), "\x1b[A\b\b   ");
}

// Both lines of a run change: the cells beside each are written, the
// unchanged letter between them once.
TEST_F(RendererTest, WidenedRunsThatMeetAreWrittenAsOne) {
    put(6, 9, "a─x─b");
    frame();
    put(6, 10, " ");
    put(6, 12, " ");
    EXPECT_EQ(frame(), "\x1b[9Ga x b");
}

// A new picture starts from an erased display: nothing of the old one's
// lines is left to paint over.
TEST_F(RendererTest, NewPictureWritesNoCellBesideAFormerLine) {
    put(6, 10, "─");
    frame();
    screen.clearScreen();
    put(6, 10, "y");
    EXPECT_EQ(frame(), "\x1b[H\x1b[K\n\x1b[J\x1b[6;10Hy");
}

// From the cell after an "x" to a "y": the shortest move of the terminal's
// set, counted by hand.
struct MoveCase {
    ScreenPosition x;
    ScreenPosition y;
    std::string_view bytes;
};
constexpr MoveCase MoveCases[] = {
    {{5, 10}, {5, 9}, "\b\by"},           // BS BS (2), not CUB (4)
    {{5, 10}, {5, 20}, "\x1b[9Cy"},       // CUF (4), not CHA (5)
    {{5, 10}, {6, 11}, "\ny"},            // LF
    {{5, 10}, {8, 11}, "\n\n\ny"},        // three LF (3), not CUD (4)
    {{5, 10}, {14, 11}, "\x1b[9By"},      // CUD (4), not VPA (5)
    {{5, 10}, {4, 11}, "\x1b[Ay"},        // CUU (3)
    {{5, 10}, {6, 1}, "\n\ry"},           // LF CR (2)
    {{5, 10}, {20, 60}, "\x1b[20;60Hy"},  // CUP (8), not CUD and CUF (10)
    {{5, 10}, {1, 60}, "\x1b[;60Hy"},     // CUP without its row (6)
    {{5, 10}, {5, 1}, "\ry"},             // CR
    {{2, 80}, {3, 1}, "\r\ny"},           // after the last column: CR first
    {{2, 80}, {2, 78}, "\r\x1b[78Gy"},    // CR CHA (6), not CUP (7); never BS
    {{2, 80}, {9, 40}, "\x1b[9;40Hy"},    // CUP (7), not CR, CUD and CHA (1 + 4 + 5)
};

TEST_F(RendererTest, EveryMoveIsTheShortestOfTheTerminalsSet) {
    for (const MoveCase& move : MoveCases) {
        put(move.x.row, move.x.column, "x");
        frame();
        put(move.y.row, move.y.column, "y");
        EXPECT_EQ(frame(), move.bytes)
            << move.x.row << "," << move.x.column << " to " << move.y.row << "," << move.y.column;
        put(move.x.row, move.x.column, " ");
        put(move.y.row, move.y.column, " ");
        frame();
    }
}

TEST_F(RendererTest, AfterTheLastColumnTheNextMoveStartsWithACarriageReturn) {
    put(2, 80, "x");
    put(3, 1, "y");
    EXPECT_EQ(frame(), "\x1b[80Gx\r\ny");
}

// A row entered before its first change, its unchanged cells written again,
// where that comes to the change in fewer bytes, each case after a glyph in
// the row above (in its last column the cursor waits to wrap), counted by
// hand.
struct EntryCase {
    int above;                   // the column of the glyph in the row above
    std::string_view unchanged;  // the row from column 1, before the frame
    int change;                  // the first changed column
    std::string_view changedTo;
    std::string_view bytes;  // the frame
    const char* why;
};
constexpr EntryCase EntryCases[] = {
    {80, "  ", 3, "y", "\x1b[11;80Hx\r\n  y",
     "two blanks again (CR LF and 2), not CR LF CUF or CUP (6)"},
    {80, "abcd", 5, "y", "\x1b[11;80Hx\r\n\x1b[5Gy",
     "four letters again (2 and 4) tie with CR LF CHA (6): the move into the row is kept"},
    {80, "      zzzzzzzzzzzzzz", 7, "              ", "\x1b[11;80Hx\r\n \x1b[19b",
     "six blanks before fourteen: all twenty in one REP (2 and 6), not from column 7 (6 and 6)"},
    {80, "      zzzzzz", 7, "      ", "\x1b[11;80Hx\r\n \x1b[11b",
     "six blanks before six: one REP of twelve (2 and 6), not of six from column 7 (6 and 5)"},
    {45, "", 48, "y", "\x1b[11;45Hx\n  y",
     "two blanks again under the cursor (LF and 2), not LF CUF (5)"},
};

TEST(RendererEntry, TheRowIsEnteredBeforeItsFirstChangeWhereThatIsShorter) {
    for (const EntryCase& entry : EntryCases) {
        TextScreen screen;  // blank in Normal
        screen.clearScreen();
        Renderer renderer;
        renderer.render(screen, 0, Fits);  // the erase
        screen.setPosition(12, 1, false);
        screen.writeText(entry.unchanged);
        renderer.render(screen, 0, Fits);
        screen.setPosition(11, entry.above, false);
        screen.writeText("x");
        screen.setPosition(12, entry.change, false);
        screen.writeText(entry.changedTo);
        EXPECT_EQ(renderer.render(screen, 0, Fits), entry.bytes) << entry.why;
    }
}

// Equal cells: the glyph, then the rest again or REP, whichever is shorter;
// REP only of a glyph of one byte, as tmux repeats no other.
struct RepeatCase {
    std::string_view text;
    std::string_view bytes;
};
constexpr RepeatCase RepeatCases[] = {
    {"xx", "xx"},                                     // x (1), not REP (3)
    {"xxxx", "xxxx"},                                 // three more (3), not REP (4)
    {"xxxxx", "xxxxx"},                               // a tie with REP: the glyphs
    {"xxxxxx", "x\x1b[5b"},                           // REP (4), not five more
    {"───", "\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80"},  // no REP of a glyph of more bytes
    {"xxxxxxxxxxxxxxxxxxxx", "x\x1b[19b"},            // REP (5), not 19 more
    {"ab", "ab"},
};

TEST_F(RendererTest, EqualCellsAreRepeatedWhereThatIsShorter) {
    for (const RepeatCase& repeat : RepeatCases) {
        put(9, 1, repeat.text);
        const std::string bytes = frame();
        // A move to the row's start, then the cells.
        EXPECT_TRUE(bytes.ends_with(repeat.bytes)) << bytes;
        EXPECT_LE(bytes.size() - repeat.bytes.size(), 4u) << bytes;
        put(9, 1, std::string(cellCount(repeat.text), ' '));
        frame();
    }
}

TEST_F(RendererTest, CursorShownAsUnderlineAtItsPositionAndHiddenAgain) {
    screen.setPosition(25, 67, true);
    EXPECT_EQ(frame(), "\x1b[25;67H\x1b[3 q\x1b[?25h");
    EXPECT_EQ(frame(), "");
    screen.setPosition(25, 67, true);
    screen.writeText("ab");  // the cursor follows the write position
    EXPECT_EQ(frame(), "ab");
    screen.setPosition(1, 1, false);
    EXPECT_EQ(frame(), "\x1b[?25l");
}

TEST_F(RendererTest, BeepsAreBelBytes) {
    screen.beep();
    screen.beep();
    EXPECT_EQ(frame(), "\a\a");
    EXPECT_EQ(frame(), "");
}

TEST_F(RendererTest, SmallTerminalGetsANoticeOnceAndTheScreenBackWhenLargeEnough) {
    put(10, 10, "keep");
    const std::string notice = frame({40, 10});
    EXPECT_NE(notice.find("need 80x25, have 40x10"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("keep"), std::string::npos);
    EXPECT_EQ(frame({40, 10}), "");
    EXPECT_NE(frame({79, 25}).find("have 79x25"), std::string::npos);

    const std::string back = frame({100, 40});
    EXPECT_EQ(back.rfind("\x1b[0m\x1b[H\x1b[K\n\x1b[J\x1b[H", 0), 0u) << "full repaint";
    EXPECT_NE(back.find("keep"), std::string::npos);
    EXPECT_EQ(frame({100, 40}), "");
}

// The notice hides a cursor the screen showed (it would blink after the
// notice's text), and the screen shows it again when it comes back.
TEST_F(RendererTest, TheNoticeHidesTheCursorAndTheScreenShowsItAgain) {
    screen.setPosition(25, 67, true);
    ASSERT_NE(frame().find("\x1b[?25h"), std::string::npos);
    const std::string notice = frame({40, 10});
    const std::size_t hidden = notice.find("\x1b[?25l");
    ASSERT_NE(hidden, std::string::npos) << notice;
    EXPECT_EQ(notice.find("\x1b[?25h", hidden), std::string::npos) << notice;
    EXPECT_NE(frame().find("\x1b[?25h"), std::string::npos) << "shown again";
}

// The lines of text a frame writes, each where the cursor was when it began.
// Every way the renderer moves the cursor is followed: CUP in each of its
// forms, CUU, CUD, CUF, CUB, CHA, VPA, CR, LF and BS.  An escape sequence it
// does not know, or text where the cursor is not known, fails the test.
struct TextLine {
    ScreenPosition at;
    std::string text;
};
std::vector<TextLine> textLines(std::string_view bytes) {
    std::vector<TextLine> lines;
    std::optional<ScreenPosition> cursor;
    bool inText = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const char c = bytes[at];
        if (c == '\x1b') {
            inText = false;
            EXPECT_EQ(bytes.substr(at, 2), "\x1b[") << "at " << at;
            const std::size_t final = bytes.find_first_not_of("0123456789;?", at + 2);
            if (final == std::string_view::npos) {
                ADD_FAILURE() << "unfinished sequence at " << at;
                break;
            }
            std::string_view parameters = bytes.substr(at + 2, final - at - 2);
            const bool mode = parameters.starts_with('?');  // a private mode set or reset
            if (mode) {
                parameters.remove_prefix(1);
            }
            const std::size_t split = parameters.find(';');
            const auto number = [](std::string_view digits) {
                return digits.empty() ? 1 : std::stoi(std::string(digits));
            };
            const int n = number(parameters.substr(0, split));
            const int second =
                split == std::string_view::npos ? 1 : number(parameters.substr(split + 1));
            const bool known = cursor.has_value();
            ScreenPosition p = cursor.value_or(ScreenPosition{});
            switch (mode && bytes[final] != 'l' && bytes[final] != 'h' ? '\0' : bytes[final]) {
                case 'H':
                    cursor = ScreenPosition{n, second};
                    break;
                case 'A':
                case 'B':
                case 'C':
                case 'D':
                    EXPECT_TRUE(known) << "a relative move from an unknown place";
                    p.row += bytes[final] == 'A' ? -n : bytes[final] == 'B' ? n : 0;
                    p.column += bytes[final] == 'D' ? -n : bytes[final] == 'C' ? n : 0;
                    cursor = p;
                    break;
                case 'G':
                    EXPECT_TRUE(known);
                    cursor = ScreenPosition{p.row, n};
                    break;
                case 'd':
                    EXPECT_TRUE(known);
                    cursor = ScreenPosition{n, p.column};
                    break;
                case 'J':  // erases and colours move nothing
                case 'K':
                case 'm':
                    break;
                case 'l':  // nor does showing or hiding the cursor
                case 'h':
                    EXPECT_TRUE(mode);
                    break;
                default:
                    ADD_FAILURE() << "unknown sequence " << bytes.substr(at, final + 1 - at);
            }
            at = final + 1;
        } else if (c == '\r' || c == '\n' || c == '\b') {
            inText = false;
            EXPECT_TRUE(cursor.has_value()) << "a control from an unknown place";
            if (cursor) {
                cursor->column = c == '\r' ? 1 : c == '\b' ? cursor->column - 1 : cursor->column;
                cursor->row += c == '\n' ? 1 : 0;
            }
            ++at;
        } else {
            const std::size_t end = std::min(bytes.find_first_of("\x1b\r\n\b", at), bytes.size());
            const std::string_view text = bytes.substr(at, end - at);
            if (!cursor) {
                ADD_FAILURE() << "text where the cursor is not known: " << text;
            } else if (inText) {
                lines.back().text += text;
            } else {
                lines.push_back({*cursor, std::string(text)});
            }
            if (cursor) {
                cursor->column += static_cast<int>(cellCount(text));
            }
            inText = true;
            at = end;
        }
    }
    return lines;
}

TEST(RendererTextLines, EveryMoveFormIsFollowed) {
    const std::vector<TextLine> lines = textLines(
        "\x1b[0m\x1b[H\x1b[2Ja\x1b[3Hb\x1b[;5Hc\x1b[4;6Hd\x1b[2Ae\x1b[Bf\x1b[3C"
        "g\x1b[2Dh\x1b[9Gi\x1b[7dj\rk\nl\bm");
    const std::vector<std::pair<ScreenPosition, std::string>> expected{
        {{1, 1}, "a"}, {{3, 1}, "b"},  {{1, 5}, "c"},  {{4, 6}, "d"}, {{2, 7}, "e"},
        {{3, 8}, "f"}, {{3, 12}, "g"}, {{3, 11}, "h"}, {{3, 9}, "i"}, {{7, 10}, "j"},
        {{7, 1}, "k"}, {{8, 2}, "l"},  {{8, 2}, "m"}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].at, expected[i].first) << i;
        EXPECT_EQ(lines[i].text, expected[i].second) << i;
    }
}

TEST_F(RendererTest, NoticeFitsEvenTheSmallestTerminal) {
    for (const bool insideTmux : {false, true}) {
        renderer.setInsideTmux(insideTmux);
        for (TerminalSize size :
             {TerminalSize{1, 1}, TerminalSize{5, 1}, TerminalSize{80, 24}, TerminalSize{20, 3},
              TerminalSize{44, 24}, TerminalSize{80, 4}, TerminalSize{45, 24}}) {
            const std::vector<TextLine> lines = textLines(frame(size));
            // The notice says something, and every line of it starts inside
            // the terminal and fits in its width.
            EXPECT_FALSE(lines.empty()) << size.columns << "x" << size.rows;
            for (const TextLine& line : lines) {
                EXPECT_GE(line.at.row, 1);
                EXPECT_LE(line.at.row, size.rows);
                EXPECT_GE(line.at.column, 1);
                EXPECT_LE(line.at.column - 1 + static_cast<int>(cellCount(line.text)), size.columns)
                    << size.columns << "x" << size.rows << ": " << line.text;
            }
        }
    }
}

TEST_F(RendererTest, InvalidateRepaintsEverything) {
    renderer.invalidate();
    EXPECT_EQ(frame(), first) << "colours and cursor forgotten too";
}

TEST_F(RendererTest, HandBackTouchesTheCursorShapeOnlyOnceItWasSet) {
    EXPECT_EQ(handBackSequence(renderer.cursorShapeSet()),
              "\x1b[0m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[?25h");
    screen.setPosition(1, 1, true);
    frame();
    EXPECT_EQ(handBackSequence(renderer.cursorShapeSet()),
              "\x1b[0m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[0 q\x1b[?25h");
    // Handed back: the next frame repaints everything and sets the shape again.
    renderer.handedBack();
    EXPECT_EQ(handBackSequence(renderer.cursorShapeSet()),
              "\x1b[0m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[?25h");
    const std::string again = frame();
    EXPECT_EQ(again.rfind("\x1b[0;37;40m\x1b[H\x1b[K\n\x1b[J", 0), 0u);
    EXPECT_NE(again.find("\x1b[3 q\x1b[?25h"), std::string::npos) << again;
}

// Where the shape the cursor had cannot be given back, the cursor is shown
// in it: no underline, and nothing to undo.  Once it may change, the next
// frame sets the underline.
TEST_F(RendererTest, TheCursorKeepsItsShapeUntilItMayChange) {
    renderer.handedBack();
    renderer.setMayShapeCursor(false);
    screen.setPosition(1, 1, true);
    EXPECT_EQ(frame(), "\x1b[0;37;40m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[?25h");
    EXPECT_EQ(handBackSequence(renderer.cursorShapeSet()),
              "\x1b[0m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[?25h");
    put(5, 5, "x");
    screen.setPosition(1, 1, true);
    EXPECT_EQ(frame(), "\x1b[5;5Hx\x1b[H");
    renderer.setMayShapeCursor(true);
    EXPECT_EQ(frame(), "\x1b[3 q");
    EXPECT_EQ(handBackSequence(renderer.cursorShapeSet()),
              "\x1b[0m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[0 q\x1b[?25h");
}

}  // namespace
}  // namespace cascadix
