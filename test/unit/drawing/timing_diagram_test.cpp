// The timing diagram's traces against the ripple rule, and the reveal cursor
// as attribute maps of rows 1 to 10 after the step sequences the loop makes.
#include "drawing/timing_diagram.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "screen/cp437.h"
#include "support/screen_dump.h"

namespace cascadix {
namespace {

using screen_dump::attributeRow;
using screen_dump::characterRow;

constexpr int DiagramRows = 10;
constexpr int FirstWaveformColumn = 11;
constexpr int WaveformColumns = 63;

// The main screen as the loop has it before the first step: cleared, and the
// diagram laid down (the rest of the main screen is not needed here).
TextScreen laidDown() {
    TextScreen screen;
    screen.clearScreen();
    drawTimingDiagram(screen);
    return screen;
}

// Shows steps `from` to `to` one at a time, forward or backward, as the loop
// calls the cursor for them.
void walk(TextScreen& screen, int from, int to) {
    const int direction = to >= from ? 1 : -1;
    for (int s = from;; s += direction) {
        moveRevealCursor(screen, static_cast<std::int16_t>(s));
        if (s == to) {
            break;
        }
    }
}

// A count reset as the loop makes it: the diagram laid down again, step 1 shown.
void countReset(TextScreen& screen) {
    drawTimingDiagram(screen);
    moveRevealCursor(screen, 1);
}

// --- Traces -------------------------------------------------------------------

enum class Level { High, Low, Rising, Falling };

// The expected level of each signal at each step 0 to 61: the clock is high at
// step 0 and runs falling, low, rising, high; every flip-flop starts low and
// toggles on each falling edge of the signal before it.
std::array<std::array<Level, 62>, 5> rippleLevels() {
    std::array<std::array<Level, 62>, 5> levels{};
    constexpr std::array<Level, 4> ClockPeriod{Level::High, Level::Falling, Level::Low,
                                               Level::Rising};
    for (int s = 0; s < 62; ++s) {
        levels[0][s] = ClockPeriod[s % 4];
    }
    for (int k = 1; k < 5; ++k) {
        bool high = false;
        for (int s = 0; s < 62; ++s) {
            if (levels[k - 1][s] == Level::Falling) {
                high = !high;
                levels[k][s] = high ? Level::Rising : Level::Falling;
            } else {
                levels[k][s] = high ? Level::High : Level::Low;
            }
        }
    }
    return levels;
}

std::pair<std::string, std::string> cellsOf(Level level) {
    switch (level) {
        case Level::High:
            return {"─", " "};
        case Level::Low:
            return {" ", "─"};
        case Level::Rising:
            return {"┌", "┘"};
        case Level::Falling:
            return {"┐", "└"};
    }
    return {};
}

TEST(TimingDiagram, TracesFollowTheRippleRuleAndStep62IsBlank) {
    const TextScreen screen = laidDown();
    const auto levels = rippleLevels();
    for (int signal = 0; signal < 5; ++signal) {
        const int top = 2 * signal + 1;
        for (int s = 0; s < 62; ++s) {
            const auto [upper, lower] = cellsOf(levels[signal][s]);
            const int column = FirstWaveformColumn + s;
            EXPECT_EQ(glyphUtf8(screen.readCharacter(top, column)), upper)
                << "signal " << signal << ", step " << s;
            EXPECT_EQ(glyphUtf8(screen.readCharacter(top + 1, column)), lower)
                << "signal " << signal << ", step " << s;
        }
        EXPECT_EQ(screen.readCharacter(top, 73), ' ');
        EXPECT_EQ(screen.readCharacter(top + 1, 73), ' ');
    }
}

TEST(TimingDiagram, LabelsAreNormalTheRestHiddenAndOnlyColumns1To73Written) {
    TextScreen screen;
    screen.clearScreen();
    // Rows 1 to 10 filled with '#': the strings cover columns 1 to 73, blanks
    // included, and columns 74 to 80 keep their '#'.  Row 11 is not touched.
    for (int row = 1; row <= DiagramRows; ++row) {
        screen.setPosition(row, 1, false);
        screen.writeText(std::string(80, '#'));
    }
    screen.setPosition(11, 1, false);
    screen.writeText("row 11");
    screen.setAttribute(Reverse);
    drawTimingDiagram(screen);

    EXPECT_EQ(characterRow(screen, 2).substr(0, 9), "    Clock");
    EXPECT_EQ(characterRow(screen, 10).substr(0, 10), "    FF4(Q)");
    EXPECT_EQ(attributeRow(screen, 1), std::string(73, 'H') + std::string(7, '.'));
    EXPECT_EQ(attributeRow(screen, 2),
              std::string(9, '.') + std::string(64, 'H') + std::string(7, '.'));
    for (int row = 3; row <= DiagramRows; ++row) {
        const std::string left(10, row % 2 == 0 ? '.' : 'H');
        EXPECT_EQ(attributeRow(screen, row), left + std::string(63, 'H') + std::string(7, '.'))
            << "row " << row;
    }
    for (int row = 1; row <= DiagramRows; ++row) {
        const std::string text = characterRow(screen, row);
        const std::size_t firstKept = text.find('#');
        ASSERT_NE(firstKept, std::string::npos) << "row " << row;
        EXPECT_EQ(cellCount(text.substr(0, firstKept)), 73u) << "row " << row;
        EXPECT_EQ(text.substr(firstKept), "#######") << "row " << row;
    }
    EXPECT_EQ(characterRow(screen, 11).substr(0, 6), "row 11");
    EXPECT_EQ(screen.attribute(), Normal);
    EXPECT_EQ(screen.position(), (ScreenPosition{11, 1}));
    EXPECT_FALSE(screen.cursorVisible());
}

// --- Reveal cursor ------------------------------------------------------------

// The attributes of waveform columns 11 to 73 as runs of a symbol, for
// example {{'.', 3}, {'R', 1}, {'H', 58}, {'.', 1}}.
std::string columns(std::initializer_list<std::pair<char, int>> runs) {
    std::string out;
    for (auto [symbol, count] : runs) {
        out.append(static_cast<std::size_t>(count), symbol);
    }
    return out;
}

// The attribute map of row 1 to 10 with `waveform` in columns 11 to 73: the
// labels in Normal, the blanks left of the traces in Hidden, columns 74 to 80
// as the clear left them.
std::string expectedRow(int row, const std::string& waveform) {
    std::string left;
    if (row == 2) {
        left = std::string(9, '.') + "H";
    } else {
        left = std::string(10, row % 2 == 0 ? '.' : 'H');
    }
    return left + waveform + std::string(7, '.');
}

struct RevealCase {
    const char* name;
    std::function<void(TextScreen&)> steps;
    std::string waveform;  // columns 11 to 73
};

// gtest finds a case's printer by this name.
void PrintTo(const RevealCase& c, std::ostream* os) {  // NOLINT(readability-identifier-naming)
    *os << c.name;
}

class RevealCursor : public ::testing::TestWithParam<RevealCase> {};

TEST_P(RevealCursor, AttributeMapOfRows1To10) {
    const RevealCase& c = GetParam();
    ASSERT_EQ(c.waveform.size(), static_cast<std::size_t>(WaveformColumns));
    TextScreen screen = laidDown();
    c.steps(screen);
    for (int row = 1; row <= DiagramRows; ++row) {
        EXPECT_EQ(attributeRow(screen, row), expectedRow(row, c.waveform)) << "row " << row;
    }
    EXPECT_EQ(screen.attribute(), Normal);
    EXPECT_FALSE(screen.cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(
    StepSequences, RevealCursor,
    ::testing::Values(
        RevealCase{"Step0", [](TextScreen& s) { walk(s, 0, 0); },
                   columns({{'R', 1}, {'H', 61}, {'.', 1}})},
        RevealCase{"ForwardTo1", [](TextScreen& s) { walk(s, 0, 1); },
                   columns({{'.', 1}, {'R', 1}, {'H', 60}, {'.', 1}})},
        RevealCase{"ForwardTo30", [](TextScreen& s) { walk(s, 0, 30); },
                   columns({{'.', 30}, {'R', 1}, {'H', 31}, {'.', 1}})},
        RevealCase{"ForwardTo61", [](TextScreen& s) { walk(s, 0, 61); },
                   columns({{'.', 61}, {'R', 1}, {'.', 1}})},
        RevealCase{"ForwardTo62", [](TextScreen& s) { walk(s, 0, 62); },
                   columns({{'.', 62}, {'R', 1}})},
        RevealCase{"BackFrom5To3", [](TextScreen& s) { walk(s, 0, 5); walk(s, 4, 3); },
                   columns({{'.', 3}, {'R', 3}, {'H', 56}, {'.', 1}})},
        RevealCase{"BackTo3ThenForwardTo4",
                   [](TextScreen& s) { walk(s, 0, 5); walk(s, 4, 3); walk(s, 4, 4); },
                   columns({{'.', 4}, {'R', 2}, {'H', 56}, {'.', 1}})},
        RevealCase{"BackTo3ThenForwardTo5",
                   [](TextScreen& s) { walk(s, 0, 5); walk(s, 4, 3); walk(s, 4, 5); },
                   columns({{'.', 5}, {'R', 1}, {'H', 56}, {'.', 1}})},
        RevealCase{"BackTo3ThenForwardTo6",
                   [](TextScreen& s) { walk(s, 0, 5); walk(s, 4, 3); walk(s, 4, 6); },
                   columns({{'.', 6}, {'R', 1}, {'H', 55}, {'.', 1}})},
        RevealCase{"BackFrom1To0", [](TextScreen& s) { walk(s, 0, 1); walk(s, 0, 0); },
                   columns({{'R', 2}, {'H', 60}, {'.', 1}})},
        // Backup at step 0 keeps the loop at step 0: column 11 is marked again.
        RevealCase{"BackupAtStep0", [](TextScreen& s) { walk(s, 0, 0); walk(s, 0, 0); },
                   columns({{'R', 1}, {'H', 61}, {'.', 1}})},
        RevealCase{"FullWalkBackFrom62To0", [](TextScreen& s) { walk(s, 0, 62); walk(s, 61, 0); },
                   columns({{'R', 62}, {'.', 1}})},
        RevealCase{"FullWalkBackThenForwardTo10",
                   [](TextScreen& s) { walk(s, 0, 62); walk(s, 61, 0); walk(s, 1, 10); },
                   columns({{'.', 10}, {'R', 52}, {'.', 1}})},
        // A new pass without a count reset: step 0 follows step 62.
        RevealCase{"NewPassAtStep0", [](TextScreen& s) { walk(s, 0, 62); walk(s, 0, 0); },
                   columns({{'R', 1}, {'.', 62}})},
        RevealCase{"NewPassForwardTo20", [](TextScreen& s) { walk(s, 0, 62); walk(s, 0, 20); },
                   columns({{'.', 20}, {'R', 1}, {'.', 42}})},
        RevealCase{"NewPassForwardTo62", [](TextScreen& s) { walk(s, 0, 62); walk(s, 0, 62); },
                   columns({{'.', 62}, {'R', 1}})},
        RevealCase{"CountResetAfter62", [](TextScreen& s) { walk(s, 0, 62); countReset(s); },
                   columns({{'.', 1}, {'R', 1}, {'H', 61}})},
        // Reverse columns left behind by backward steps are hidden by the reset.
        RevealCase{"CountResetHidesLeftoverReverse",
                   [](TextScreen& s) { walk(s, 0, 62); walk(s, 61, 40); countReset(s); },
                   columns({{'.', 1}, {'R', 1}, {'H', 61}})},
        RevealCase{"CountResetThenForwardTo5",
                   [](TextScreen& s) { walk(s, 0, 62); countReset(s); walk(s, 2, 5); },
                   columns({{'.', 5}, {'R', 1}, {'H', 57}})}),
    [](const ::testing::TestParamInfo<RevealCase>& info) { return std::string(info.param.name); });

TEST(RevealCursor, StepOutsideTheRangeActsAsStep0) {
    TextScreen asZero = laidDown();
    walk(asZero, 0, 7);
    TextScreen outside = asZero;
    moveRevealCursor(asZero, 0);
    for (std::int16_t step : {std::int16_t{-1}, std::int16_t{63}, std::int16_t{-2},
                              std::int16_t{100}, std::int16_t{32767}, std::int16_t{-32768}}) {
        TextScreen screen = outside;
        moveRevealCursor(screen, step);
        EXPECT_EQ(screen.cells(), asZero.cells()) << "step " << step;
        EXPECT_EQ(screen.position(), asZero.position()) << "step " << step;
        EXPECT_EQ(screen.attribute(), Normal);
    }
}

// Under any sequence of moves (key walks, stray steps, count resets) the
// cursor changes attributes of columns 11 to 73 of rows 1 to 10 and nothing else.
TEST(RevealCursor, RandomMovesChangeOnlyWaveformAttributes) {
    TextScreen screen = laidDown();
    // Something outside the diagram that must survive as well.
    screen.setPosition(1, 75, false);
    screen.setAttribute(Reverse);
    screen.writeText("xyz");
    screen.setAttribute(Normal);
    const TextScreen before = screen;

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> choice(0, 99);
    std::uniform_int_distribution<int> anyStep(-32768, 32767);
    int step = 0;
    for (int move = 0; move < 3000; ++move) {
        const int pick = choice(random);
        if (pick < 55) {
            step = step == 62 ? 0 : step + 1;
            moveRevealCursor(screen, static_cast<std::int16_t>(step));
        } else if (pick < 90) {
            step = step <= 1 ? 0 : step - 1;
            moveRevealCursor(screen, static_cast<std::int16_t>(step));
        } else if (pick < 97) {
            const int stray = anyStep(random);
            moveRevealCursor(screen, static_cast<std::int16_t>(stray));
            step = stray >= 0 && stray <= 62 ? stray : 0;
        } else {
            countReset(screen);
            step = 1;
        }
        for (int r = 1; r <= DiagramRows; ++r) {
            ASSERT_EQ(screen.cell(r, FirstWaveformColumn + step).attribute, Reverse)
                << "move " << move << ", row " << r;
        }
        for (int r = 1; r <= TextScreen::Rows; ++r) {
            for (int c = 1; c <= TextScreen::Columns; ++c) {
                ASSERT_EQ(screen.cell(r, c).character, before.cell(r, c).character)
                    << "move " << move << ", row " << r << ", column " << c;
                const bool waveform = r <= DiagramRows && c >= FirstWaveformColumn && c <= 73;
                if (!waveform) {
                    ASSERT_EQ(screen.cell(r, c).attribute, before.cell(r, c).attribute)
                        << "move " << move << ", row " << r << ", column " << c;
                }
            }
        }
    }
}

}  // namespace
}  // namespace cascadix
