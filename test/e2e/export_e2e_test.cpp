// The real program's exports, run on plain pipes: the screens and the timing
// diagram against golden files and literal tables, the SVG parsed and
// rendered by other tools, the WaveJSON rendered by WaveDrom, and the errors.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/cp437.h"
#include "screen/text_screen.h"
#include "support/pty_session.h"
#include "support/screen_dump.h"

namespace cascadix {
namespace {

using namespace testing;

constexpr const char* Program = CASCADIX_PROGRAM;
const std::filesystem::path GoldenDir = std::filesystem::path(CASCADIX_GOLDEN_DIR) / "export";

PlainRun runProgram(const std::vector<std::string>& arguments) {
    return runWithoutTerminal(Program, {arguments, PlainInput::Null});
}

// One of the tools the exports are checked with; a missing one fails the
// test, since nothing would be checked without it.
PlainRun runTool(const std::string& tool, const std::vector<std::string>& arguments) {
    EXPECT_TRUE(std::filesystem::exists(tool))
        << tool << " is missing: tools/install-deps export installs it";
    return runWithoutTerminal(tool, {arguments, PlainInput::Null});
}

std::string golden(const std::string& name) {
    const auto text = screen_dump::readTextFile(GoldenDir / name);
    EXPECT_TRUE(text.has_value()) << "no golden file " << name;
    return text.value_or("");
}

// A scratch directory of the test's own, removed with it.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "cascadix-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp");
        }
        path_ = pattern;
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string file(const std::string& name, const std::string& contents = {}) const {
        std::string path = (path_ / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

  private:
    std::filesystem::path path_;
};

TEST(ExportOfTheProgram, PrintsTheGoldenScreensAndDiagrams) {
    struct Case {
        std::vector<std::string> arguments;
        std::string golden;
    };
    const Case cases[] = {
        {{"--screen", "5"}, "step5.txt"},
        {{"--screen=21", "--format", "text"}, "step21.txt"},
        {{"--format", "text", "--screen", "37"}, "step37.txt"},
        {{"--screen", "title"}, "title.txt"},
        {{"--screen", "5", "--format", "svg"}, "step5.svg"},
        {{"--screen", "21", "--format=svg"}, "step21.svg"},
        {{"--screen", "37", "--format", "svg"}, "step37.svg"},
        {{"--screen", "title", "--format", "svg"}, "title.svg"},
        {{"--screen", "5", "--format", "html"}, "step5.html"},
        {{"--screen", "21", "--format", "html"}, "step21.html"},
        {{"--screen", "37", "--format", "html"}, "step37.html"},
        {{"--timing"}, "timing.json"},
        {{"--timing", "--format", "wavedrom"}, "timing.json"},
        {{"--format", "text", "--timing"}, "timing.txt"},
        // The README's picture of the screen.
        {{"--screen", "10", "--format", "svg"}, "../../../doc/screen.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const PlainRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status.shellStatus(), 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(screen_dump::describeDifferences(golden(c.golden), run.output), "");
    }
}

// A golden screen of the program (testing/golden/) as the text export gives
// it: each row's glyphs, a Hidden cell as a blank, the blanks at its end left
// off, each row ended by a line end.
std::string asExportedText(const std::string& goldenScreen) {
    const auto screen = screen_dump::readGoldenScreen(goldenScreen);
    EXPECT_TRUE(screen.has_value()) << "no golden screen " << goldenScreen;
    std::string text;
    for (int row = 1; screen && row <= TextScreen::Rows; ++row) {
        std::string line;
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const Cell cell = screen->cell(row, column);
            const bool hidden = cell.attribute.foreground == cell.attribute.background;
            line += hidden ? std::string_view(" ") : glyphUtf8(cell.character);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

// The steps the program's golden screens show, among them the last one the
// option takes.
TEST(ExportOfTheProgram, ScreensOfEveryStepUpToTheLastMatchTheProgramsGoldenScreens) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "main_screen_step0.txt"},
        {"1", "main_screen_step1.txt"},
        {"10", "main_screen_step10.txt"},
        {"62", "main_screen_step62.txt"},
    };
    for (const auto& [step, goldenScreen] : cases) {
        SCOPED_TRACE(std::string("--screen ") + step);
        const PlainRun run = runProgram({"--screen", step});
        EXPECT_EQ(run.status.shellStatus(), 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(screen_dump::describeDifferences(asExportedText(goldenScreen), run.output), "");
    }
}

// The readout of rows 12 to 14 against the value the counter holds, including
// the wrong values it shows for a moment while a change ripples down.
TEST(ExportOfTheProgram, ScreenShowsTheCountersReadout) {
    struct Case {
        int step;
        std::string binary, hexadecimal, decimal;
    };
    const Case cases[] = {
        {0, "0000", "0", "0"},  {5, "0000", "0", "0"},  {10, "0011", "3", "3"},
        {21, "0100", "4", "4"}, {37, "1000", "8", "8"}, {58, "1111", "F", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const PlainRun run = runProgram({"--screen", std::to_string(c.step)});
        std::istringstream lines(run.output);
        std::vector<std::string> rows;
        for (std::string row; std::getline(lines, row);) {
            rows.push_back(row);
        }
        ASSERT_EQ(rows.size(), 25u);
        EXPECT_EQ(rows[11].substr(0, 14), " Binary : " + c.binary);
        EXPECT_EQ(rows[12].substr(0, 12), (" Hexadec: " + c.hexadecimal + "  ").substr(0, 12));
        EXPECT_EQ(rows[13].substr(0, 10 + c.decimal.size() + 1), " Decimal: " + c.decimal + " ");
    }
}

TEST(ExportOfTheProgram, BadArgumentsNameTheProblemAndShowTheUsage) {
    const std::string usage =
        "usage: cascadix [--help | --version]\n"
        "       cascadix --screen STEP|title [--format text|svg|html]\n"
        "       cascadix --timing [--format wavedrom|text]\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    };
    const Case cases[] = {
        {{"--screen", "63"}, "option '--screen' takes a step from 0 to 62 or 'title', not '63'"},
        {{"--screen", "-1"}, "option '--screen' takes a step from 0 to 62 or 'title', not '-1'"},
        {{"--screen", "5x"}, "option '--screen' takes a step from 0 to 62 or 'title', not '5x'"},
        {{"--screen=", "--format", "svg"},
         "option '--screen' takes a step from 0 to 62 or 'title', not ''"},
        {{"--screen", "99999999999"},
         "option '--screen' takes a step from 0 to 62 or 'title', not '99999999999'"},
        {{"--screen"}, "option '--screen' needs a value"},
        {{"--screen", "5", "--format", "png"},
         "unknown format 'png' for '--screen' (text, svg or html)"},
        {{"--screen", "5", "--format", "wavedrom"},
         "unknown format 'wavedrom' for '--screen' (text, svg or html)"},
        {{"--timing", "--format", "svg"}, "unknown format 'svg' for '--timing' (wavedrom or text)"},
        {{"--screen", "5", "--screen", "6"}, "option '--screen' given twice"},
        {{"--screen", "5", "--format", "svg", "--format=svg"}, "option '--format' given twice"},
        {{"--timing", "--timing"}, "option '--timing' given twice"},
        {{"--format", "svg"}, "option '--format' needs '--screen' or '--timing'"},
        {{"--timing", "--screen", "5"},
         "options '--screen' and '--timing' cannot be given together"},
        {{"--screen", "5", "--help"}, "unexpected argument '--help'"},
        {{"--timing=text"}, "unexpected argument '--timing=text'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const PlainRun run = runProgram(c.arguments);
        EXPECT_EQ(run.status.shellStatus(), 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "cascadix: " + c.problem + "\n" + usage);
    }
}

TEST(ExportOfTheProgram, FailsCleanlyWhenItsOutputCannotBeWritten) {
    for (const bool closedPipe : {true, false}) {
        SCOPED_TRACE(closedPipe ? "a pipe nobody reads" : "a full device");
        PlainRunOptions options{{"--screen", "37", "--format", "svg"}, PlainInput::Null};
        options.outputClosed = closedPipe;
        options.outputFile = closedPipe ? nullptr : "/dev/full";
        const PlainRun run = runWithoutTerminal(Program, options);
        EXPECT_FALSE(run.status.signalled) << "ended by signal " << run.status.code;
        EXPECT_EQ(run.status.shellStatus(), 1);
        EXPECT_EQ(run.errors, "cascadix: cannot write to standard output\n");
    }
}

// --- The SVG in other programs ---------------------------------------------------

// The cells of a line of the text export: one UTF-8 character each.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    for (const char byte : line) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            cells.emplace_back();
        }
        cells.back() += byte;
    }
    return cells;
}

// A picture read from the binary portable pixmap pngtopnm writes.
struct Pixmap {
    int width = 0;
    int height = 0;
    std::string rgb;
    // The brightest of the three channels, 0 to 255.
    int level(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        int brightest = 0;
        for (std::size_t i = at; i < at + 3; ++i) {
            brightest = std::max(brightest, static_cast<int>(static_cast<unsigned char>(rgb[i])));
        }
        return brightest;
    }
};

Pixmap readPixmap(const std::string& ppm) {
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    Pixmap pixmap;
    in >> magic >> pixmap.width >> pixmap.height >> maximum;
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(maximum, 255);
    pixmap.rgb.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(pixmap.rgb.size(), static_cast<std::size_t>(pixmap.width) * pixmap.height * 3);
    return pixmap;
}

// The cells a counter screen shows in reverse video after `step` steps
// forward from the start: the timing diagram's cursor column, the first
// column of each waveform picture, and the help line.
std::set<std::pair<int, int>> reverseCellsAfter(int step) {
    std::set<std::pair<int, int>> cells;
    for (int row = 1; row <= 10; ++row) {
        cells.insert({row, step + 11});
    }
    for (const auto& [row, column] : {std::pair{17, 9}, {13, 23}, {13, 37}, {13, 51}, {13, 65}}) {
        cells.insert({row, column});
        cells.insert({row + 1, column});
    }
    for (int column = 1; column <= 80; ++column) {
        cells.insert({25, column});
    }
    return cells;
}

TEST(ExportPicture, ParsesAsXmlAndRendersReverseAndBlankCellsWhereTheTextHasThem) {
    constexpr int CellWidth = 10;
    constexpr int CellHeight = 20;
    // A cell's background is black (0) or, reversed, light grey (#aaaaaa,
    // 170), give or take a faint fringe of a neighbour.  A glyph's ink is
    // told from it by going past that fringe, not by a level of its own: how
    // bright a thin "_" comes out depends on the renderer's version.
    constexpr int Dark = 40;
    constexpr int Light = 120;
    struct Case {
        std::string screen;
        std::set<std::pair<int, int>> reverse;
    };
    const Case cases[] = {
        {"5", reverseCellsAfter(5)},
        {"21", reverseCellsAfter(21)},
        {"37", reverseCellsAfter(37)},
        {"title", {}},
    };
    const ScratchDirectory scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE("--screen " + c.screen);
        const PlainRun svg = runProgram({"--screen", c.screen, "--format", "svg"});
        ASSERT_EQ(svg.status.shellStatus(), 0);
        const std::string svgFile = scratch.file("screen.svg", svg.output);
        const PlainRun xml = runTool(XMLLINT, {"--noout", svgFile});
        EXPECT_EQ(xml.status.shellStatus(), 0) << xml.errors;
        const std::string pngFile = scratch.file("screen.png");
        const PlainRun render = runTool(RSVG_CONVERT, {"-o", pngFile, svgFile});
        ASSERT_EQ(render.status.shellStatus(), 0) << render.errors;
        const PlainRun ppm = runTool(PNGTOPNM, {pngFile});
        ASSERT_EQ(ppm.status.shellStatus(), 0) << ppm.errors;
        const Pixmap picture = readPixmap(ppm.output);
        ASSERT_EQ(picture.width, 80 * CellWidth);
        ASSERT_EQ(picture.height, 25 * CellHeight);

        const std::string text =
            golden(c.screen == "title" ? "title.txt" : "step" + c.screen + ".txt");
        std::istringstream lines(text);
        int row = 0;
        for (std::string line; std::getline(lines, line);) {
            ++row;
            const std::vector<std::string> shown = cellsOf(line);
            for (int column = 1; column <= 80; ++column) {
                const std::size_t index = static_cast<std::size_t>(column - 1);
                const bool blank = index >= shown.size() || shown[index] == " ";
                const bool reverse = c.reverse.contains({row, column});
                const int x0 = (column - 1) * CellWidth;
                const int y0 = (row - 1) * CellHeight;
                int darkest = 255;
                int brightest = 0;
                for (int y = y0; y < y0 + CellHeight; ++y) {
                    for (int x = x0; x < x0 + CellWidth; ++x) {
                        darkest = std::min(darkest, picture.level(x, y));
                        brightest = std::max(brightest, picture.level(x, y));
                    }
                }
                SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column) +
                             " '" + (blank ? " " : shown[index]) + "'");
                // Lines and glyphs never reach a cell's top-left pixel: it is
                // the background, except under a full block.
                const bool lightCorner = reverse != (!blank && shown[index] == "█");
                if (lightCorner) {
                    EXPECT_GE(picture.level(x0, y0), Light);
                } else {
                    EXPECT_LE(picture.level(x0, y0), Dark);
                }
                if (blank && reverse) {
                    EXPECT_GE(darkest, Light) << "a reverse blank is light all over";
                } else if (blank) {
                    EXPECT_LE(brightest, Dark) << "a blank is black all over";
                } else if (reverse) {
                    EXPECT_LT(darkest, Light) << "ink darker than the light background";
                } else {
                    EXPECT_GT(brightest, Dark) << "ink brighter than the black background";
                }
            }
        }
        EXPECT_EQ(row, 25);
    }
}

// --- The timing diagram in WaveDrom -----------------------------------------------

TEST(ExportTiming, WaveJsonRendersWithWaveDrom) {
    const ScratchDirectory scratch;
    const PlainRun json = runProgram({"--timing", "--format", "wavedrom"});
    ASSERT_EQ(json.status.shellStatus(), 0);
    const std::string jsonFile = scratch.file("timing.json", json.output);
    const std::string svgFile = scratch.file("timing.svg");
    ASSERT_TRUE(std::filesystem::exists(WAVEDROM_CLI))
        << WAVEDROM_CLI << " is missing: tools/install-deps export installs it";
    const PlainRun render = runTool(NODE, {WAVEDROM_CLI, "-i", jsonFile, "-s", svgFile});
    EXPECT_EQ(render.status.shellStatus(), 0) << render.errors;
    EXPECT_EQ(render.errors, "");
    const auto svg = screen_dump::readTextFile(svgFile);
    ASSERT_TRUE(svg.has_value());
    EXPECT_NE(svg->find("<svg"), std::string::npos);
    const PlainRun xml = runTool(XMLLINT, {"--noout", svgFile});
    EXPECT_EQ(xml.status.shellStatus(), 0) << xml.errors;
}

// Each signal's level at the end of each step 0 to 62, one character a step,
// from the ripple rule: the clock is high, falls, is low, rises, every four
// steps; each flip-flop starts low and toggles where the signal before it
// falls (FF1 at 1, 5, 9..., FF2 at 5, 13..., FF3 at 13, 29, 45, 61, FF4 at 29
// and 61).
TEST(ExportTiming, WavesFollowTheRippleCounterStepByStep) {
    const std::pair<std::string, std::string> expected[] = {
        {"Clock", "100110011001100110011001100110011001100110011001100110011001100"},
        {"FF1(Q)", "011110000111100001111000011110000111100001111000011110000111100"},
        {"FF2(Q)", "000001111111100000000111111110000000011111111000000001111111100"},
        {"FF3(Q)", "000000000000011111111111111110000000000000000111111111111111100"},
        {"FF4(Q)", "000000000000000000000000000001111111111111111111111111111111100"},
    };
    const PlainRun run = runProgram({"--timing"});
    std::size_t at = 0;
    for (const auto& [name, levels] : expected) {
        SCOPED_TRACE(name);
        const std::string entry = "{\"name\": \"" + name + "\", \"wave\": \"";
        at = run.output.find(entry, at);
        ASSERT_NE(at, std::string::npos);
        at += entry.size();
        const std::string wave = run.output.substr(at, run.output.find('"', at) - at);
        // "." in a wave repeats the level before it.
        std::string shown;
        for (const char c : wave) {
            shown += c == '.' ? shown.back() : c;
        }
        EXPECT_EQ(shown, levels);
    }
}

}  // namespace
}  // namespace cascadix
