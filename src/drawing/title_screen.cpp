// The title screen: the logo box of rows 1 to 14, the title box of rows 15 to
// 23 and the prompt on row 25, all in Normal.
#include "drawing/title_screen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "drawing/fixed_text.h"
#include "screen/cp437.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

using fixed_text::inner;
using fixed_text::isCentred;
using fixed_text::isFramed;

// --- Logo box: rows 1 to 14 from column 10 -----------------------------------

constexpr int LogoRow = 1;
constexpr int LogoColumn = 10;
constexpr std::size_t LogoWidth = 58;  // interior columns 11 to 68

// clang-format off
constexpr std::string_view LogoTop    = "╔══════════════════════════════════════════════════════════╗";  // row 1
constexpr std::string_view LogoBottom = "╚══════════════════════════════════════════════════════════╝";  // row 14
// clang-format on

// The logo as a bitmap, one text row per line: '#' is a cell holding "▄"
// (the lower half lit), '.' a blank.  The product name in block letters; under
// it the clock and FF1, which changes on every falling edge of the clock and so
// runs at half its rate.
// clang-format off
constexpr std::string_view LogoBitmap[] = {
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
constexpr std::size_t LogoRows = std::size(LogoBitmap);

constexpr bool isLogoBitmapRow(std::string_view bits) {
    if (bits.size() != LogoWidth) {
        return false;
    }
    for (char c : bits) {
        if (c != '#' && c != '.') {
            return false;
        }
    }
    return true;
}

constexpr std::uint8_t LowerHalfBlock = 220;
constexpr std::uint8_t DoubleVertical = 186;  // ║

using LogoLine = std::array<std::uint8_t, LogoWidth + 2>;

// "║", the 58 cells of the bitmap row, "║".
constexpr LogoLine logoLine(std::string_view bits) {
    LogoLine line{};
    line.front() = DoubleVertical;
    for (std::size_t i = 0; i < LogoWidth; ++i) {
        line[i + 1] = bits[i] == '#' ? LowerHalfBlock : std::uint8_t{' '};
    }
    line.back() = DoubleVertical;
    return line;
}

constexpr auto LogoLines = [] {
    std::array<LogoLine, LogoRows> lines{};
    for (std::size_t i = 0; i < LogoRows; ++i) {
        lines[i] = logoLine(LogoBitmap[i]);
    }
    return lines;
}();

static_assert(LogoRows == 12);
static_assert([] {
    for (std::string_view bits : LogoBitmap) {
        if (!isLogoBitmapRow(bits)) {
            return false;
        }
    }
    return true;
}());
static_assert(cellCount(LogoTop) == LogoWidth + 2 && isCp437Text(LogoTop));
static_assert(cellCount(LogoBottom) == LogoWidth + 2 && isCp437Text(LogoBottom));
static_assert(LogoColumn + static_cast<int>(LogoWidth) + 1 == 69);  // last column

// --- Title box: rows 15 to 23 from column 6 ------------------------------------

constexpr int TitleRow = 15;
constexpr int TitleColumn = 6;
constexpr std::size_t TitleWidth = 68;  // columns 6 to 73

// clang-format off
constexpr std::string_view TitleBox[] = {
    "╔══════════════════════════════════════════════════════════════════╗",  // row 15
    "║                             CASCADIX                             ║",  // row 16
    "║                                                                  ║",  // row 17: the subtitle
    "╟──────────────────────────────────────────────────────────────────╢",  // row 18
    "║                      Brackenhallowmirefield                      ║",  // row 19
    "║                       16 Falling Edge Lane                       ║",  // row 20
    "║                Toggleton-on-Ripple, Nowhereshire                 ║",  // row 21
    "║                                                                  ║",  // row 22: the telephone
    "╚══════════════════════════════════════════════════════════════════╝",  // row 23
};
// clang-format on
constexpr std::size_t TitleRows = std::size(TitleBox);

static_assert(TitleRows == 9);
static_assert([] {
    for (std::string_view line : TitleBox) {
        if (cellCount(line) != TitleWidth || !isCp437Text(line)) {
            return false;
        }
    }
    return true;
}());
static_assert(isFramed(TitleBox[0], "╔", "╗") && isFramed(TitleBox[8], "╚", "╝"));
static_assert(isFramed(TitleBox[3], "╟", "╢"));
// Rows 16 and 19 to 21: a centred text between two "║"; rows 17 and 22 the
// frames of one (see CentredTexts).
static_assert([] {
    for (std::size_t i : {2, 7}) {
        if (!isFramed(TitleBox[i], "║", "║") ||
            cellCount(inner(TitleBox[i], "║", "║")) !=
                fixed_text::leadingBlanks(inner(TitleBox[i], "║", "║"))) {
            return false;
        }
    }
    for (std::size_t i : {1, 4, 5, 6}) {
        if (!isFramed(TitleBox[i], "║", "║") || !isCentred(inner(TitleBox[i], "║", "║"))) {
            return false;
        }
    }
    return true;
}());
// Rows 17 and 22 hold texts of the language shown, centred in the box;
// their frames come first.
struct CentredText {
    std::size_t line;  // of TitleBox
    TextId text;
};
constexpr std::array<CentredText, 2> CentredTexts{{
    {2, TextId::TitleSubtitle},
    {7, TextId::TitleTelephone},
}};
constexpr std::size_t TitleInnerCells = TitleWidth - 2;

static_assert(inner(TitleBox[1], "║", "║") ==
              "                             CASCADIX                             ");
static_assert(inner(TitleBox[4], "║", "║") ==
              "                      Brackenhallowmirefield                      ");

// --- Prompt: row 25 from column 13; the cursor waits one column after it ------
// (in English, the prompt takes columns 13 to 65 and the cursor waits in 67).

constexpr int PromptRow = 25;
constexpr int PromptColumn = 13;

constexpr int cursorColumnAfter(std::string_view prompt) {
    return PromptColumn + static_cast<int>(cellCount(prompt)) + 1;
}
static_assert(
    cursorColumnAfter(EnglishTexts[static_cast<std::size_t>(TextId::TitlePrompt)].english) == 67);
static_assert(PromptColumn + 66 + 1 ==
              TextScreen::Columns);  // the longest prompt a language may have

}  // namespace

void drawTitleScreen(TextScreen& screen) {
    screen.setAttribute(Normal);
    screen.clearScreen();

    int row = LogoRow;
    screen.setPosition(row++, LogoColumn, false);
    screen.writeLine(LogoTop);
    for (const LogoLine& line : LogoLines) {
        screen.setPosition(row++, LogoColumn, false);
        screen.writeText(std::span<const std::uint8_t>(line));
        screen.writeLine("");  // the row's line end
    }
    screen.setPosition(row, LogoColumn, false);
    screen.writeLine(LogoBottom);

    row = TitleRow;
    for (std::string_view line : TitleBox) {
        screen.setPosition(row++, TitleColumn, false);
        screen.writeLine(line);
    }
    for (const CentredText& centred : CentredTexts) {
        const std::string_view words = text(centred.text);
        const int blanks = static_cast<int>(TitleInnerCells - cellCount(words));
        screen.setPosition(TitleRow + static_cast<int>(centred.line), TitleColumn + 1 + blanks / 2,
                           false);
        screen.writeText(words);
    }

    const std::string_view prompt = text(TextId::TitlePrompt);
    screen.setPosition(PromptRow, PromptColumn, false);
    screen.writeText(prompt);
    screen.setPosition(PromptRow, cursorColumnAfter(prompt), true);
}

}  // namespace cascadix
