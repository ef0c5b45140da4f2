// The renderer's bytes fed to a real terminal emulator reproduce the model:
// every cell's glyph and colours, and the cursor, over a run of random frames.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "screen/cp437.h"
#include "screen/text_screen.h"
#include "support/emulated_terminal.h"
#include "support/screen_match.h"
#include "terminal/renderer.h"

namespace cascadix {
namespace {

using testing::EmulatedTerminal;

// Random writes in the program's three attributes, with its glyphs.
void scribble(TextScreen& screen, std::mt19937& random, int writes) {
    // The empty text writes no cell, so that turn moves the position and sets the attribute alone.
    // The texts ending in a space put a blank over whatever an earlier write left there.
    static constexpr std::string_view Texts[] = {"┌──┐", "│",  "█▄", "╔═╗", "╟╢",
                                                 "0101", "Q ", "┘└", "1 ",  ""};
    // Hidden text stays in the model but shows as blank cells, so the terminal must not show its
    // glyphs.
    static constexpr CellAttribute Attributes[] = {Normal, Reverse, Hidden};
    for (int i = 0; i < writes; ++i) {
        const int row = std::uniform_int_distribution(1, 25)(random);
        const int column = std::uniform_int_distribution(1, 80)(random);
        screen.setPosition(row, column, false);
        screen.setAttribute(Attributes[random() % 3]);
        const std::string_view text = Texts[random() % std::size(Texts)];
        // Never wrap, as the program never does.
        if (column + static_cast<int>(cellCount(text)) <= 81) {
            // The last cell used is column + cells - 1. Four cells from column 77 end at 80 and
            // are written (77 + 4 = 81); from column 78 they would need column 81 and are skipped.
            screen.writeText(text);
        }
    }
    screen.setAttribute(Normal);
    const bool cursor = random() % 2 == 0;
    // The writes above leave the cursor hidden, so this last call alone decides where it stands
    // and whether the frame shows it.
    screen.setPosition(std::uniform_int_distribution(1, 25)(random),
                       std::uniform_int_distribution(1, 80)(random), cursor);
}

// The parameter is the terminal's size, not the model's: scribble() stays within 25 rows and 80
// columns at either size.
class RendererOnEmulator : public ::testing::TestWithParam<TerminalSize> {};

// One renderer and one terminal serve all 40 frames. The renderer sends changes against what it
// sent before, so each frame's bytes must be fed once and in order.
TEST_P(RendererOnEmulator, ReproducesTheModelFrameAfterFrame) {
    const TerminalSize size = GetParam();
    // The emulator takes rows first, while TerminalSize lists columns first.
    EmulatedTerminal term(size.rows, size.columns);
    TextScreen screen;
    Renderer renderer;
    // The fixed seed makes a failing frame number come up again on the next run.
    std::mt19937 random(2024);
    screen.setAttribute(Normal);
    screen.clearScreen();
    for (int frame = 0; frame < 40; ++frame) {
        // The first frame fills much of the screen; the later ones change a few places, which
        // leaves most of the picture to carry over from frame to frame.
        scribble(screen, random, frame == 0 ? 200 : 12);
        term.feed(renderer.render(screen, 0, size));
        // A fatal check, since later frames build on this one and would repeat its difference.
        ASSERT_EQ(testing::firstDifference(term, screen), "") << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RendererOnEmulator,
                         ::testing::Values(TerminalSize{80, 25}, TerminalSize{100, 30}),
                         [](const auto& info) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // hence the plain "x", as in "80x25".
                             return std::to_string(info.param.columns) + "x" +
                                    std::to_string(info.param.rows);
                         });

TEST(RendererOnEmulatorTest, TooSmallNoticeThenTheWholeScreenBack) {
    EmulatedTerminal term(25, 80);
    TextScreen screen;
    Renderer renderer;
    std::mt19937 random(7);
    screen.clearScreen();
    scribble(screen, random, 300);
    // A whole picture goes out first, so the renderer has sent cells that the notice then
    // overwrites. If it still counted them as shown after the resize back, parts of the notice
    // would remain.
    term.feed(renderer.render(screen, 0, {80, 25}));

    term.resize(10, 40);
    term.feed(renderer.render(screen, 0, {40, 10}));
    // 18 characters in 40 columns leave 22, so 11 blanks on the left; the 22 characters below
    // leave 18, so 9.
    EXPECT_EQ(term.rowText(5), "           Terminal too small");
    EXPECT_EQ(term.rowText(6), "         need 80x25, have 40x10");
    EXPECT_FALSE(term.cursorVisible());

    scribble(screen, random, 20);  // the program goes on meanwhile
    term.resize(25, 80);
    term.feed(renderer.render(screen, 0, {80, 25}));
    EXPECT_EQ(testing::firstDifference(term, screen), "") << "after the resize";
}

// The notice's lines on the terminal, trimmed, from the first row with text.
std::vector<std::string> noticeLines(const EmulatedTerminal& term) {
    std::vector<std::string> lines;
    for (int r = 1; r <= term.rows(); ++r) {
        const std::string text = term.rowText(r);
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos) {
            // Only the indent is cut here; rowText() already ends at the last glyph. The indent is
            // checked apart, in the test below.
            lines.push_back(text.substr(first));
        } else if (!lines.empty()) {
            // A blank row after the first text is kept as an empty line, so a gap inside the
            // notice fails the comparison. Those below the notice are dropped at the end.
            lines.emplace_back();
        }
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

TEST(RendererOnEmulatorTest, TooSmallNoticeSaysHowToFixIt) {
    struct NoticeCase {
        TerminalSize size;
        bool insideTmux;
        // Half the terminal's rows rounded down, but at least 1, however many lines follow: 23
        // rows give 11, 1 row gives 1.
        int top;  // the row of the first line
        std::vector<std::string> lines;
    };
    const std::string tmuxTakesARow = "tmux's status line takes a row;";
    const std::string tmuxCommand = "tmux set status off hides it in this session.";
    // The hint depends on what is missing: rows alone give their number (25 - 20 = 5), columns
    // alone theirs (80 - 60 = 20), and both give the full size. With 5 rows the notice starts at
    // row 2 and the hint ends at row 4, leaving one row where the tmux lines need two.
    const NoticeCase cases[] = {
        {{80, 24},
         false,
         12,
         {"Terminal too small", "need 80x25, have 80x24", "Enlarge the window by one row."}},
        {{80, 24},
         true,
         12,
         {"Terminal too small", "need 80x25, have 80x24", "Enlarge the window by one row.",
          tmuxTakesARow, tmuxCommand}},
        {{120, 24},
         true,
         12,
         {"Terminal too small", "need 80x25, have 120x24", "Enlarge the window by one row.",
          tmuxTakesARow, tmuxCommand}},
        {{80, 20},
         false,
         10,
         {"Terminal too small", "need 80x25, have 80x20", "Enlarge the window by 5 rows."}},
        // tmux's status line is one of the rows missing, however many.
        {{80, 23},
         true,
         11,
         {"Terminal too small", "need 80x25, have 80x23", "Enlarge the window by 2 rows.",
          tmuxTakesARow, tmuxCommand}},
        {{80, 23},
         false,
         11,
         {"Terminal too small", "need 80x25, have 80x23", "Enlarge the window by 2 rows."}},
        {{79, 20},
         true,
         10,
         {"Terminal too small", "need 80x25, have 79x20", "Enlarge the window to at least 80x25.",
          tmuxTakesARow, tmuxCommand}},
        // Rows enough: the status line is not what is missing.
        {{79, 25},
         true,
         12,
         {"Terminal too small", "need 80x25, have 79x25", "Widen the window by one column."}},
        // The tmux hint shows whole or not at all: its command needs 45
        // columns, and a second row below its first.
        {{45, 20},
         true,
         10,
         {"Terminal too small", "need 80x25, have 45x20", "Enlarge the window to at least 80x25.",
          tmuxTakesARow, tmuxCommand}},
        {{44, 20},
         true,
         10,
         {"Terminal too small", "need 80x25, have 44x20", "Enlarge the window to at least 80x25."}},
        {{80, 5},
         true,
         2,
         {"Terminal too small", "need 80x25, have 80x5", "Enlarge the window by 20 rows."}},
        {{79, 25},
         false,
         12,
         {"Terminal too small", "need 80x25, have 79x25", "Widen the window by one column."}},
        {{60, 30},
         false,
         15,
         {"Terminal too small", "need 80x25, have 60x30", "Widen the window by 20 columns."}},
        {{40, 10},
         true,
         5,
         {"Terminal too small", "need 80x25, have 40x10", "Enlarge the window to at least 80x25."}},
        // A hint that does not fit whole is left out; the size is cut to fit.
        {{30, 24}, true, 12, {"Terminal too small", "need 80x25, have 30x24"}},
        {{80, 3},
         true,
         1,
         {"Terminal too small", "need 80x25, have 80x3", "Enlarge the window by 22 rows."}},
        {{80, 2}, false, 1, {"Terminal too small", "need 80x25, have 80x2"}},
        {{12, 1}, true, 1, {"need 80x25,"}},
    };
    for (const NoticeCase& c : cases) {
        const std::string name = std::to_string(c.size.columns) + "x" +
                                 std::to_string(c.size.rows) + (c.insideTmux ? " in tmux" : "");
        EmulatedTerminal term(c.size.rows, c.size.columns);
        TextScreen screen;
        screen.clearScreen();
        // A new renderer and terminal for each case, so no notice is drawn over an earlier one.
        Renderer renderer;
        renderer.setInsideTmux(c.insideTmux);
        term.feed(renderer.render(screen, 0, c.size));
        EXPECT_EQ(noticeLines(term), c.lines) << name;
        int top = 1;
        // Stops at the last row even when the terminal is blank, so rowText() is never asked for a
        // row past the end.
        while (top < term.rows() && term.rowText(top).empty()) {
            ++top;
        }
        EXPECT_EQ(top, c.top) << name;
        // Each line centred (the lines are ASCII: a byte is a cell).
        for (int r = top; r < top + static_cast<int>(c.lines.size()); ++r) {
            const std::string& line = c.lines[static_cast<std::size_t>(r - top)];
            // An odd blank column goes to the right: 79 - 18 = 61 gives 30 on the left. The
            // subtraction is unsigned, so an expected line must not be longer than the terminal is
            // wide; 45 characters in 45 columns give 0.
            const std::size_t left = (static_cast<std::size_t>(c.size.columns) - line.size()) / 2;
            EXPECT_EQ(term.rowText(r), std::string(left, ' ') + line) << name << " row " << r;
        }
    }
}

}  // namespace
}  // namespace cascadix
