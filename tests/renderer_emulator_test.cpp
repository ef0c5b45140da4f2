// The renderer's bytes fed to a real terminal emulator reproduce the model:
// every cell's glyph and colours, and the cursor, over a run of random frames.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cp437.h"
#include "emulated_terminal.h"
#include "renderer.h"
#include "screen_match.h"
#include "text_screen.h"

namespace cascadix {
namespace {

using testing::EmulatedTerminal;

// Random writes in the program's three attributes, with its glyphs.
void scribble(TextScreen& screen, std::mt19937& random, int writes) {
    static constexpr std::string_view Texts[] = {"┌──┐", "│",  "█▄", "╔═╗", "╟╢",
                                                 "0101", "Q ", "┘└", "1 ",  ""};
    static constexpr CellAttribute Attributes[] = {Normal, Reverse, Hidden};
    for (int i = 0; i < writes; ++i) {
        const int row = std::uniform_int_distribution(1, 25)(random);
        const int column = std::uniform_int_distribution(1, 80)(random);
        screen.setPosition(row, column, false);
        screen.setAttribute(Attributes[random() % 3]);
        const std::string_view text = Texts[random() % std::size(Texts)];
        // Never wrap, as the program never does.
        if (column + static_cast<int>(cellCount(text)) <= 81) {
            // A text may end in column 80 at the latest: four cells from column 77 give 77 + 4 =
            // 81 and are written, from column 78 they give 82 and are skipped.
            screen.writeText(text);
        }
    }
    screen.setAttribute(Normal);
    const bool cursor = random() % 2 == 0;
    screen.setPosition(std::uniform_int_distribution(1, 25)(random),
                       std::uniform_int_distribution(1, 80)(random), cursor);
}

class RendererOnEmulator : public ::testing::TestWithParam<TerminalSize> {};

// One renderer, emulator and screen live through all 40 frames, so a cell wrongly left out of one
// frame's bytes shows as a difference. The fixed seed repeats the same frames on every run of a
// build.
TEST_P(RendererOnEmulator, ReproducesTheModelFrameAfterFrame) {
    const TerminalSize size = GetParam();
    EmulatedTerminal term(size.rows, size.columns);
    TextScreen screen;
    Renderer renderer;
    std::mt19937 random(2024);
    screen.setAttribute(Normal);
    screen.clearScreen();
    for (int frame = 0; frame < 40; ++frame) {
        // The later frames make 12 writes of at most four cells, so they touch at most 48 of the
        // 2000 cells and test partial updates.
        scribble(screen, random, frame == 0 ? 200 : 12);
        term.feed(renderer.render(screen, 0, size));
        ASSERT_EQ(testing::firstDifference(term, screen), "") << "frame " << frame;
    }
}

// TerminalSize takes columns first, the emulator rows first. The larger size leaves 20 columns and
// 5 rows outside the 80x25 screen.
INSTANTIATE_TEST_SUITE_P(Sizes, RendererOnEmulator,
                         ::testing::Values(TerminalSize{80, 25}, TerminalSize{100, 30}),
                         [](const auto& info) {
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
    term.feed(renderer.render(screen, 0, {80, 25}));

    term.resize(10, 40);
    term.feed(renderer.render(screen, 0, {40, 10}));
    // Both lines are centred in 40 columns, with (40 - 18) / 2 = 11 and (40 - 22) / 2 = 9 blanks,
    // on the middle two of the ten rows.
    EXPECT_EQ(term.rowText(5), "           Terminal too small");
    EXPECT_EQ(term.rowText(6), "         need 80x25, have 40x10");
    EXPECT_FALSE(term.cursorVisible());

    // These writes reach the model while the notice hides it, so the next full-size frame has to
    // bring back the old cells and the new ones.
    scribble(screen, random, 20);  // the program goes on meanwhile
    term.resize(25, 80);
    term.feed(renderer.render(screen, 0, {80, 25}));
    EXPECT_EQ(testing::firstDifference(term, screen), "") << "after the resize";
}

}  // namespace
}  // namespace cascadix
