// The title screen: the logo box of rows 1 to 14, the title box of rows 15 to
// 23 and the prompt on row 25, all in Normal.
#include "title_screen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "cp437.h"
#include "fixed_text.h"

namespace cascadix {
namespace {

using fixed_text::inner;
using fixed_text::isCentred;
using fixed_text::isFramed;

// --- Logo box: rows 1 to 14 from column 10 -----------------------------------

constexpr int logoRow = 1;
constexpr int logoColumn = 10;
constexpr std::size_t logoWidth = 58;  // interior columns 11 to 68

// clang-format off
constexpr std::string_view logoTop    = "╔══════════════════════════════════════════════════════════╗";  // row 1
constexpr std::string_view logoBottom = "╚══════════════════════════════════════════════════════════╝";  // row 14
// clang-format on

// The logo as a bitmap, one text row per line: '#' is a cell holding "▄"
// (the lower half lit), '.' a blank.  The product name in block letters; under
// it the clock and FF1, which changes on every falling edge of the clock and so
// runs at half its rate.
// clang-format off
constexpr std::string_view logoBitmap[] = {
    "..####...####...####...####...####..#####...####..##..##..",  // row 2
    ".##..##.##..##.##..##.##..##.##..##.##..##...##...##..##..",  // row 3
    ".##.....##..##.##.....##.....##..##.##..##...##....####...",  // row 4
    ".##.....######..####..##.....######.##..##...##.....##....",  // row 5
    ".##.....##..##.....##.##.....##..##.##..##...##....####...",  // row 6
    ".##..##.##..##.##..##.##..##.##..##.##..##...##...##..##..",  // row 7
    "..####..##..##..####...####..##..##.#####...####..##..##..",  // row 8
    "..........................................................",  // row 9
    "####....####....####....####....####....####....####....##",  // row 10: clock high
    "....####....####....####....####....####....####....####..",  // row 11: clock low
    "....########........########........########........######",  // row 12: FF1 high
    "####........########........########........########......",  // row 13: FF1 low
};
// clang-format on
constexpr std::size_t logoRows = std::size(logoBitmap);

constexpr bool isLogoBitmapRow(std::string_view bits) {
    if (bits.size() != logoWidth) {
        return false;
    }
    for (char c : bits) {
        if (c != '#' && c != '.') {
            return false;
        }
    }
    return true;
}

constexpr std::uint8_t lowerHalfBlock = 220;
constexpr std::uint8_t doubleVertical = 186;  // ║

using LogoLine = std::array<std::uint8_t, logoWidth + 2>;

// "║", the 58 cells of the bitmap row, "║".
constexpr LogoLine logoLine(std::string_view bits) {
    LogoLine line{};
    line.front() = doubleVertical;
    for (std::size_t i = 0; i < logoWidth; ++i) {
        line[i + 1] = bits[i] == '#' ? lowerHalfBlock : std::uint8_t{' '};
    }
    line.back() = doubleVertical;
    return line;
}

constexpr auto logoLines = [] {
    std::array<LogoLine, logoRows> lines{};
    for (std::size_t i = 0; i < logoRows; ++i) {
        lines[i] = logoLine(logoBitmap[i]);
    }
    return lines;
}();

static_assert(logoRows == 12);
static_assert([] {
    for (std::string_view bits : logoBitmap) {
        if (!isLogoBitmapRow(bits)) {
            return false;
        }
    }
    return true;
}());
static_assert(cellCount(logoTop) == logoWidth + 2 && isCp437Text(logoTop));
static_assert(cellCount(logoBottom) == logoWidth + 2 && isCp437Text(logoBottom));
static_assert(logoColumn + static_cast<int>(logoWidth) + 1 == 69);  // last column

// --- Title box: rows 15 to 23 from column 6 ------------------------------------

constexpr int titleRow = 15;
constexpr int titleColumn = 6;
constexpr std::size_t titleWidth = 68;  // columns 6 to 73

// clang-format off
constexpr std::string_view titleBox[] = {
    "╔══════════════════════════════════════════════════════════════════╗",  // row 15
    "║                             CASCADIX                             ║",  // row 16
    "║  A binary ripple up counter of four JK flip-flops, step by step  ║",  // row 17
    "╟──────────────────────────────────────────────────────────────────╢",  // row 18
    "║                      Brackenhallowmirefield                      ║",  // row 19
    "║                       16 Falling Edge Lane                       ║",  // row 20
    "║                Toggleton-on-Ripple, Nowhereshire                 ║",  // row 21
    "║                       Telephone: 555-0164                        ║",  // row 22
    "╚══════════════════════════════════════════════════════════════════╝",  // row 23
};
// clang-format on
constexpr std::size_t titleRows = std::size(titleBox);

static_assert(titleRows == 9);
static_assert([] {
    for (std::string_view line : titleBox) {
        if (cellCount(line) != titleWidth || !isCp437Text(line)) {
            return false;
        }
    }
    return true;
}());
static_assert(isFramed(titleBox[0], "╔", "╗") && isFramed(titleBox[8], "╚", "╝"));
static_assert(isFramed(titleBox[3], "╟", "╢"));
// Rows 16, 17 and 19 to 22: a centred text between two "║".
static_assert([] {
    for (std::size_t i : {1, 2, 4, 5, 6, 7}) {
        if (!isFramed(titleBox[i], "║", "║") || !isCentred(inner(titleBox[i], "║", "║"))) {
            return false;
        }
    }
    return true;
}());
static_assert(inner(titleBox[1], "║", "║") ==
              "                             CASCADIX                             ");
static_assert(inner(titleBox[4], "║", "║") ==
              "                      Brackenhallowmirefield                      ");

// --- Prompt: row 25, columns 13 to 65; the cursor waits in column 67 -----------

constexpr int promptRow = 25;
constexpr int promptColumn = 13;
constexpr int cursorColumn = 67;
// clang-format off
constexpr std::string_view prompt = "Press: Esc key to Exit, any other key to continue....";  // row 25
// clang-format on

static_assert(cellCount(prompt) == 53 && isCp437Text(prompt));
static_assert(promptColumn + static_cast<int>(cellCount(prompt)) + 1 == cursorColumn);

}  // namespace

void drawTitleScreen(TextScreen& screen) {
    screen.setAttribute(Normal);
    screen.clearScreen();

    int row = logoRow;
    screen.setPosition(row++, logoColumn, false);
    screen.writeLine(logoTop);
    for (const LogoLine& line : logoLines) {
        screen.setPosition(row++, logoColumn, false);
        screen.writeText(std::span<const std::uint8_t>(line));
        screen.writeLine("");  // the row's line end
    }
    screen.setPosition(row, logoColumn, false);
    screen.writeLine(logoBottom);

    row = titleRow;
    for (std::string_view line : titleBox) {
        screen.setPosition(row++, titleColumn, false);
        screen.writeLine(line);
    }

    screen.setPosition(promptRow, promptColumn, false);
    screen.writeText(prompt);
    screen.setPosition(promptRow, cursorColumn, true);
}

}  // namespace cascadix
