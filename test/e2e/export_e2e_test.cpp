// The real program's exports, run on plain pipes: the screens and the timing
// diagram against golden files and literal tables, the SVG parsed and
// rendered by other tools, the WaveJSON rendered by WaveDrom, and the errors.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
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
        // The dark palette is the screen's own colours, the default.
        {{"--screen", "5", "--format", "svg", "--palette", "dark"}, "step5.svg"},
        {{"--screen", "21", "--format=html", "--palette=dark"}, "step21.html"},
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
        "usage: cascadix [--lang LANG] [--help | --version]\n"
        "       cascadix [--predict] [--start STEP]\n"
        "       cascadix --screen STEP|title [--format text|svg|html]\n"
        "                [--palette dark|light] [--output FILE]\n"
        "       cascadix --timing [--format wavedrom|text|vcd] [--output FILE]\n"
        "       cascadix --table [--output FILE]\n";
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
        {{"--timing", "--format", "svg"},
         "unknown format 'svg' for '--timing' (wavedrom, text or vcd)"},
        {{"--screen", "5", "--screen", "6"}, "option '--screen' given twice"},
        {{"--screen", "5", "--format", "svg", "--format=svg"}, "option '--format' given twice"},
        {{"--timing", "--timing"}, "option '--timing' given twice"},
        {{"--format", "svg"}, "option '--format' needs '--screen' or '--timing'"},
        {{"--timing", "--screen", "5"},
         "options '--screen' and '--timing' cannot be given together"},
        {{"--screen", "5", "--help"}, "unexpected argument '--help'"},
        {{"--timing=text"}, "unexpected argument '--timing=text'"},
        {{"--table", "--screen", "5"}, "options '--screen' and '--table' cannot be given together"},
        {{"--timing", "--table"}, "options '--timing' and '--table' cannot be given together"},
        {{"--table", "--table"}, "option '--table' given twice"},
        {{"--table", "--format", "csv"}, "option '--table' takes no '--format': it writes CSV"},
        {{"--table=x"}, "unexpected argument '--table=x'"},
        {{"--screen", "5", "--format", "svg", "--palette", "grey"},
         "unknown palette 'grey' for '--palette' (dark or light)"},
        {{"--screen", "5", "--palette", "light"},
         "option '--palette' needs '--format svg' or '--format html'"},
        {{"--timing", "--palette=light"}, "option '--palette' needs '--screen'"},
        {{"--palette", "light"}, "option '--palette' needs '--screen'"},
        {{"--output", "x.csv"}, "option '--output' needs '--screen', '--timing' or '--table'"},
        {{"--table", "--output="}, "option '--output' needs a file name"},
        {{"--table", "--output"}, "option '--output' needs a value"},
        {{"--table", "--output", "a", "--output", "b"}, "option '--output' given twice"},
        {{"--predict", "--screen", "5"},
         "options '--predict' and '--screen' cannot be given together"},
        {{"--start", "3", "--table"}, "options '--start' and '--table' cannot be given together"},
        {{"--timing", "--predict"}, "options '--predict' and '--timing' cannot be given together"},
        {{"--predict", "--predict"}, "option '--predict' given twice"},
        {{"--start", "1", "--start=2"}, "option '--start' given twice"},
        {{"--start", "63"}, "option '--start' takes a step from 0 to 62, not '63'"},
        {{"--start=-1"}, "option '--start' takes a step from 0 to 62, not '-1'"},
        {{"--predict", "--start", "x"}, "option '--start' takes a step from 0 to 62, not 'x'"},
        {{"--start"}, "option '--start' needs a value"},
        {{"--predict", "--output", "f"},
         "options '--predict' and '--output' cannot be given together"},
        {{"--predict=1"}, "unexpected argument '--predict=1'"},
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

// An SVG document as xmllint checks it and rsvg-convert draws it: its
// pixels, or nothing (the failure recorded) when a tool refuses it.
std::optional<Pixmap> renderSvg(const ScratchDirectory& scratch, const std::string& svg) {
    const std::string svgFile = scratch.file("picture.svg", svg);
    const PlainRun xml = runTool(XMLLINT, {"--noout", svgFile});
    EXPECT_EQ(xml.status.shellStatus(), 0) << xml.errors;
    const std::string pngFile = scratch.file("picture.png");
    const PlainRun render = runTool(RSVG_CONVERT, {"-o", pngFile, svgFile});
    EXPECT_EQ(render.status.shellStatus(), 0) << render.errors;
    const PlainRun ppm = runTool(PNGTOPNM, {pngFile});
    EXPECT_EQ(ppm.status.shellStatus(), 0) << ppm.errors;
    if (xml.status.shellStatus() != 0 || render.status.shellStatus() != 0 ||
        ppm.status.shellStatus() != 0) {
        return std::nullopt;
    }
    return readPixmap(ppm.output);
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
        const std::optional<Pixmap> rendered = renderSvg(scratch, svg.output);
        ASSERT_TRUE(rendered.has_value());
        const Pixmap& picture = *rendered;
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

// --- The step table and the value change dump, against a model of the rules ------

// The counter worked out from its rules alone, step by step: the clock is
// high, falls, is low and rises, four steps to a period; each flip-flop
// starts low and toggles in the step in which the signal before it in the
// chain falls, rising or falling within that step.  The readout counts a
// flip-flop only while it is steadily high; the clock count is the number of
// falling clock edges so far.
struct ModelStep {
    std::string levels[5];  // clock, Q1 to Q4: "high", "low", "rising", "falling"
    int readout = 0;
    int clockCount = 0;
};

std::vector<ModelStep> counterModel() {
    const char* const clockPeriod[] = {"high", "falling", "low", "rising"};
    std::vector<ModelStep> steps(63);
    bool high[4] = {};
    int falls = 0;
    for (int step = 0; step < 63; ++step) {
        ModelStep& m = steps[static_cast<std::size_t>(step)];
        m.levels[0] = clockPeriod[step % 4];
        for (int ff = 0; ff < 4; ++ff) {
            if (m.levels[ff] == "falling") {
                m.levels[ff + 1] = high[ff] ? "falling" : "rising";
                high[ff] = !high[ff];
            } else {
                m.levels[ff + 1] = high[ff] ? "high" : "low";
            }
            m.readout |= m.levels[ff + 1] == "high" ? 1 << ff : 0;
        }
        falls += m.levels[0] == "falling" ? 1 : 0;
        m.clockCount = falls;
    }
    return steps;
}

// Where a signal stands at the end of a step: a rising one ends high.
bool endsHigh(const std::string& level) {
    return level == "high" || level == "rising";
}

std::string binary(int value) {
    std::string digits;
    for (int bit = 3; bit >= 0; --bit) {
        digits += (value >> bit & 1) != 0 ? '1' : '0';
    }
    return digits;
}

TEST(ExportTable, IsTheCounterStepByStepAsCsv) {
    std::string expected =
        "step,clock,Q1,Q2,Q3,Q4,binary,hexadecimal,decimal,clock count,momentary\r\n";
    const std::vector<ModelStep> model = counterModel();
    for (int step = 0; step < 63; ++step) {
        const ModelStep& m = model[static_cast<std::size_t>(step)];
        expected += std::to_string(step);
        for (const std::string& level : m.levels) {
            expected += "," + level;
        }
        expected += "," + binary(m.readout) + "," + "0123456789ABCDEF"[m.readout] + "," +
                    std::to_string(m.readout) + "," + std::to_string(m.clockCount) + "," +
                    (m.readout != m.clockCount % 16 ? "yes" : "no") + "\r\n";
    }
    const PlainRun run = runProgram({"--table"});
    EXPECT_EQ(run.status.shellStatus(), 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, expected);
    // A few rows written out, for a reader: the first momentary value, and
    // the longest ripple, from 7 towards 8.
    for (const char* row : {"5,falling,falling,rising,low,low,0000,0,0,2,yes\r\n",
                            "29,falling,falling,falling,falling,rising,0000,0,0,8,yes\r\n",
                            "62,low,low,low,low,low,0000,0,0,16,no\r\n"}) {
        EXPECT_NE(run.output.find(row), std::string::npos) << row;
    }
}

// The readout and the clock count of every row are those the counter screen
// shows at the same step (rows 12 to 15 of --screen N).
TEST(ExportTable, EveryRowAgreesWithTheScreenOfItsStep) {
    const PlainRun table = runProgram({"--table"});
    std::istringstream rows(table.output);
    std::string row;
    std::getline(rows, row);  // the header
    for (int step = 0; step < 63; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_TRUE(std::getline(rows, row));
        std::vector<std::string> fields;
        std::istringstream cells(row.substr(0, row.size() - 1));  // without the CR
        for (std::string field; std::getline(cells, field, ',');) {
            fields.push_back(field);
        }
        ASSERT_EQ(fields.size(), 11U) << row;
        EXPECT_EQ(fields[0], std::to_string(step));
        const PlainRun screen = runProgram({"--screen", std::to_string(step)});
        std::istringstream lines(screen.output);
        std::vector<std::string> shown;
        for (std::string line; std::getline(lines, line);) {
            shown.push_back(line);
        }
        ASSERT_EQ(shown.size(), 25U);
        // " Binary : 0101", " Hexadec: 5", " Decimal: 5", " Clock  : 2".
        const auto after = [&](std::size_t index, std::size_t length) {
            std::string text = shown[index].substr(10, length);
            return text.substr(0, text.find_last_not_of(' ') + 1);
        };
        EXPECT_EQ(shown[11].substr(0, 10), " Binary : ");
        EXPECT_EQ(after(11, 4), fields[6]);
        EXPECT_EQ(after(12, 1), fields[7]);
        EXPECT_EQ(after(13, 2), fields[8]);
        EXPECT_EQ(shown[14].substr(0, 10), " Clock  : ");
        EXPECT_EQ(after(14, 2), fields[9]);
    }
}

// A value change dump's values at each time, read back: each variable by
// its name, and its value from that time on.  Only what fst2vcd writes.
struct DumpValues {
    std::map<std::string, std::string> timescale;
    std::vector<std::string> names;                  // in the order declared
    std::map<std::string, std::vector<int>> values;  // a value per step 0 to 62
    int lastTime = -1;
};

DumpValues readDump(const std::string& vcd) {
    DumpValues dump;
    std::map<std::string, std::string> nameOf;
    std::map<std::string, int> now;
    std::istringstream words(vcd);
    int time = -1;
    const auto advanceTo = [&](int next) {
        for (int t = std::max(time, 0); t < std::min(next, 63); ++t) {
            for (const std::string& name : dump.names) {
                dump.values[name].push_back(now[name]);
            }
        }
        time = next;
    };
    for (std::string word; words >> word;) {
        if (word == "$var") {
            std::string type, size, code, name;
            words >> type >> size >> code >> name;
            nameOf[code] = name;
            dump.names.push_back(name);
        } else if (word[0] == '#') {
            advanceTo(std::stoi(word.substr(1)));
            dump.lastTime = time;
        } else if (word[0] == 'b') {
            std::string code;
            words >> code;
            now[nameOf[code]] = std::stoi(word.substr(1), nullptr, 2);
        } else if ((word[0] == '0' || word[0] == '1') && nameOf.contains(word.substr(1))) {
            now[nameOf[word.substr(1)]] = word[0] - '0';
        }
    }
    return dump;
}

bool toolPresent(const char* tool) {
    return std::filesystem::exists(tool);
}

TEST(ExportTiming, ValueChangeDumpIsTheCounterInGtkWavesConverters) {
    if (!toolPresent(VCD2FST) || !toolPresent(FST2VCD)) {
        GTEST_SKIP() << VCD2FST << " or " << FST2VCD
                     << " is missing: tools/install-deps export installs gtkwave";
    }
    const ScratchDirectory scratch;
    const PlainRun vcd = runProgram({"--timing", "--format", "vcd"});
    ASSERT_EQ(vcd.status.shellStatus(), 0);
    EXPECT_EQ(vcd.errors, "");
    EXPECT_TRUE(vcd.output.starts_with("$version cascadix " CASCADIX_VERSION " $end\n"))
        << vcd.output.substr(0, 200);
    EXPECT_EQ(vcd.output.find("$date"), std::string::npos) << "the same dump every time";
    EXPECT_EQ(runProgram({"--timing", "--format", "vcd"}).output, vcd.output);
    const std::string vcdFile = scratch.file("timing.vcd", vcd.output);
    const std::string fstFile = scratch.file("timing.fst");
    const PlainRun toFst = runTool(VCD2FST, {vcdFile, fstFile});
    ASSERT_EQ(toFst.status.shellStatus(), 0) << toFst.output << toFst.errors;
    const PlainRun back = runTool(FST2VCD, {fstFile});
    ASSERT_EQ(back.status.shellStatus(), 0) << back.errors;
    EXPECT_NE(back.output.find("$timescale\n\t1s\n$end"), std::string::npos) << back.output;

    const DumpValues dump = readDump(back.output);
    EXPECT_EQ(dump.names, (std::vector<std::string>{"clock", "Q1", "Q2", "Q3", "Q4", "readout"}));
    EXPECT_EQ(dump.lastTime, 63) << "the last step lasts one time unit";
    const std::vector<ModelStep> model = counterModel();
    for (int step = 0; step < 63; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const ModelStep& m = model[static_cast<std::size_t>(step)];
        for (int signal = 0; signal < 5; ++signal) {
            const std::string& name = dump.names[static_cast<std::size_t>(signal)];
            ASSERT_EQ(dump.values.at(name).size(), 63U) << name;
            EXPECT_EQ(dump.values.at(name)[static_cast<std::size_t>(step)],
                      endsHigh(m.levels[signal]) ? 1 : 0)
                << name;
        }
        EXPECT_EQ(dump.values.at("readout")[static_cast<std::size_t>(step)], m.readout);
    }
}

// The dump as written, byte for byte (the version aside): its declarations,
// every value at time 0, then at each later time only what changes, the
// times rising, and the closing time of the last step.  The tools above are
// lenient (a dump without its $scope, or with every value at every time,
// reads the same), so the text itself is pinned here.
TEST(ExportTiming, ValueChangeDumpIsItsGoldenText) {
    const PlainRun vcd = runProgram({"--timing", "--format", "vcd"});
    ASSERT_EQ(vcd.status.shellStatus(), 0);
    std::string expected = golden("timing.vcd");
    const std::string placeholder = "cascadix VERSION";
    ASSERT_EQ(expected.find(placeholder), 9U) << expected.substr(0, 80);
    expected.replace(9, placeholder.size(), "cascadix " CASCADIX_VERSION);
    EXPECT_EQ(screen_dump::describeDifferences(expected, vcd.output), "");
}

// sigrok-cli as Debian 12 and 13 have it (libsigrok 0.5.2) reads 1-bit
// values only and stops at the first wider one, so it is given the dump
// without the readout's lines: its header, time scale and wires as
// written, each wire's level at every step as samples.
TEST(ExportTiming, ValueChangeDumpsWiresInSigrok) {
    if (!toolPresent(SIGROK_CLI)) {
        GTEST_SKIP() << SIGROK_CLI << " is missing: tools/install-deps export installs sigrok-cli";
    }
    const ScratchDirectory scratch;
    const PlainRun vcd = runProgram({"--timing", "--format", "vcd"});
    ASSERT_EQ(vcd.status.shellStatus(), 0);
    std::istringstream lines(vcd.output);
    std::string wiresOnly;
    int readoutLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("b") && line.ends_with(" r")) {
            ++readoutLines;
        } else {
            wiresOnly += line + "\n";
        }
    }
    EXPECT_GT(readoutLines, 16);
    const std::string file = scratch.file("wires.vcd", wiresOnly);
    const PlainRun bits = runTool(SIGROK_CLI, {"-I", "vcd", "-i", file, "-O", "bits"});
    ASSERT_EQ(bits.status.shellStatus(), 0) << bits.errors;
    EXPECT_NE(bits.output.find("samplerate: 1\n"), std::string::npos) << bits.output;
    std::map<std::string, std::string> samples;
    std::istringstream out(bits.output);
    for (std::string line; std::getline(out, line);) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos &&
            line.find_first_not_of("01 ", colon + 1) == std::string::npos) {
            std::string levels = line.substr(colon + 1);
            std::erase(levels, ' ');
            samples[line.substr(0, colon)] += levels;
        }
    }
    const std::vector<ModelStep> model = counterModel();
    const char* const names[] = {"clock", "Q1", "Q2", "Q3", "Q4"};
    for (int signal = 0; signal < 5; ++signal) {
        std::string expected;
        for (const ModelStep& m : model) {
            expected += endsHigh(m.levels[signal]) ? '1' : '0';
        }
        EXPECT_EQ(samples[names[signal]], expected) << names[signal] << "\n" << bits.output;
    }
}

// --- The light palette -----------------------------------------------------------

// WCAG 2's relative luminance of an sRGB colour, and the contrast of two.
double luminance(int r, int g, int b) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double luminanceOf(const std::string& css) {
    EXPECT_EQ(css.size(), 7U) << css;
    const auto channel = [&](std::size_t at) { return std::stoi(css.substr(at, 2), nullptr, 16); };
    return luminance(channel(1), channel(3), channel(5));
}

TEST(ExportPicture, LightPaletteIsDarkInkOnWhitePaperWithReverseVideoApart) {
    constexpr int CellWidth = 10;
    constexpr int CellHeight = 20;
    const ScratchDirectory scratch;
    const PlainRun svg = runProgram({"--screen", "5", "--format", "svg", "--palette", "light"});
    ASSERT_EQ(svg.status.shellStatus(), 0);
    EXPECT_NE(svg.output, golden("step5.svg"));
    const std::optional<Pixmap> rendered = renderSvg(scratch, svg.output);
    ASSERT_TRUE(rendered.has_value());
    const Pixmap& picture = *rendered;
    ASSERT_EQ(picture.width, 80 * CellWidth);
    const auto pixelLuminance = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
        const auto c = [&](std::size_t i) {
            return static_cast<unsigned char>(picture.rgb[at + i]);
        };
        return luminance(c(0), c(1), c(2));
    };
    // The paper is a blank normal cell, the reverse background the corner of
    // a cell of the help line; the ink the darkest pixel of a letter's cell
    // on each ("B" of "Binary" at row 12, column 2; "E" of "ESCape" at row
    // 25, column 2).
    const auto darkestIn = [&](int row, int column) {
        double darkest = 1;
        for (int y = (row - 1) * CellHeight; y < row * CellHeight; ++y) {
            for (int x = (column - 1) * CellWidth; x < column * CellWidth; ++x) {
                darkest = std::min(darkest, pixelLuminance(x, y));
            }
        }
        return darkest;
    };
    const double paper = pixelLuminance(0, 0);
    const double reverse = pixelLuminance(0, 24 * CellHeight);
    EXPECT_GT(paper, 0.95) << "white paper";
    EXPECT_GE(contrast(darkestIn(12, 2), paper), 4.5) << "ink on paper";
    EXPECT_GE(contrast(darkestIn(25, 2), reverse), 4.5) << "ink on reverse video";
    EXPECT_GE(contrast(paper, reverse), 2.0) << "reverse video apart from the paper";
    // Every cell the screen shows in reverse has the reverse background in
    // its corner (no line or glyph reaches it); every other one the paper,
    // but under a full block.
    const std::set<std::pair<int, int>> reversed = reverseCellsAfter(5);
    std::istringstream lines(golden("step5.txt"));
    int row = 0;
    for (std::string line; std::getline(lines, line);) {
        ++row;
        const std::vector<std::string> shown = cellsOf(line);
        for (int column = 1; column <= 80; ++column) {
            const std::size_t index = static_cast<std::size_t>(column - 1);
            const bool block = index < shown.size() && shown[index] == "█";
            const double corner = pixelLuminance((column - 1) * CellWidth, (row - 1) * CellHeight);
            const double expected = reversed.contains({row, column}) ? reverse : block ? 0 : paper;
            EXPECT_NEAR(corner, expected, 0.02) << "row " << row << ", column " << column;
        }
    }
}

// Each pair of colours the light HTML sets reads at WCAG's contrast for text.
TEST(ExportPicture, LightHtmlColoursReadOnTheirBackgrounds) {
    const PlainRun html = runProgram({"--screen", "37", "--format", "html", "--palette=light"});
    ASSERT_EQ(html.status.shellStatus(), 0);
    EXPECT_NE(html.output, golden("step37.html"));
    std::size_t pairs = 0;
    std::set<std::string> backgrounds;
    for (std::size_t at = html.output.find("color:"); at != std::string::npos;
         at = html.output.find("color:", at + 1)) {
        const std::string ink = html.output.substr(at + 6, 7);
        const std::size_t background = html.output.find("background:", at);
        ASSERT_NE(background, std::string::npos);
        const std::string paper = html.output.substr(background + 11, 7);
        backgrounds.insert(paper);
        EXPECT_GE(contrast(luminanceOf(ink), luminanceOf(paper)), 4.5) << ink << " on " << paper;
        ++pairs;
    }
    EXPECT_GT(pairs, 1U);
    EXPECT_TRUE(backgrounds.contains("#ffffff")) << "white paper";
    EXPECT_GE(backgrounds.size(), 2U) << "reverse video on a background of its own";
}

// --- --output -----------------------------------------------------------------------

std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string contentsOf(const std::string& path) {
    return screen_dump::readTextFile(path).value_or("(none)");
}

// The answer goes to the file, not to standard output: a new file with the
// permissions of any new file, an existing one replaced whole and keeping
// its own.
TEST(ExportToAFile, WritesTheAnswerWholeAndReplacesAnOldFile) {
    const ScratchDirectory scratch;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const std::string old = scratch.file("old.svg", std::string(100000, 'x'));
    ::chmod(old.c_str(), 0640);
    struct Case {
        std::vector<std::string> exportArguments;
        std::string file;
        mode_t mode;
    };
    const Case cases[] = {
        {{"--table"}, scratch.file("table.csv"), 0666 & ~mask},
        {{"--timing", "--format", "vcd"}, scratch.file("timing.vcd"), 0666 & ~mask},
        {{"--screen", "5", "--format", "svg"}, old, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.exportArguments));
        std::filesystem::remove(c.file == old ? "" : c.file);
        std::vector<std::string> arguments = c.exportArguments;
        arguments.insert(arguments.end(), {"--output", c.file});
        const PlainRun run = runProgram(arguments);
        EXPECT_EQ(run.status.shellStatus(), 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(contentsOf(c.file), runProgram(c.exportArguments).output);
        struct stat info {};
        ASSERT_EQ(::stat(c.file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
    }
    EXPECT_EQ(filesIn(std::filesystem::path(old).parent_path()),
              (std::set<std::string>{"old.svg", "table.csv", "timing.vcd"}));
}

// Any failure: a message that names the file and the system's reason,
// status 1, nothing on standard output, the file as it was and no
// temporary file beside it.
TEST(ExportToAFile, AFailureLeavesTheFileAsItWasAndNothingBeside) {
    const ScratchDirectory scratch;
    const std::filesystem::path folder = std::filesystem::path(scratch.file("x")).parent_path();
    std::filesystem::remove(folder / "x");
    std::filesystem::create_directory(folder / "locked");
    const std::string lockedFile = scratch.file("locked/table.csv", "old table");
    std::filesystem::permissions(
        folder / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string kept = scratch.file("kept.svg", "old picture");
    std::filesystem::create_directory(folder / "a folder");
    struct Case {
        std::string what;
        std::string shell;  // run through sh: a limit first
        std::string file;
        std::string reason;
        std::string before;  // the file's contents before and after; "(none)": none
    };
    std::vector<Case> cases = {
        {"a folder that does not exist", "", (folder / "none" / "t.csv").string(),
         "No such file or directory", "(none)"},
        {"a folder, not a file", "", (folder / "a folder").string(), "not a regular file",
         "(none)"},
        // The file size limit stands for a full disk: the write fails
        // half-way (EFBIG), after the first 4 kB of the picture.
        {"the disk full half-way", "ulimit -f 8; ", kept, "File too large", "old picture"},
    };
    if (::geteuid() != 0) {
        cases.push_back(
            {"a folder that cannot be written", "", lockedFile, "Permission denied", "old table"});
    } else {
        // Root writes in any folder of its own; sysfs takes no new file.
        cases.push_back({"a folder that cannot be written", "", "/sys/cascadix-test.svg",
                         "Permission denied", "(none)"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = filesIn(folder);
        PlainRun run;
        const std::vector<std::string> exportArguments = {"--screen", "37",       "--format",
                                                          "svg",      "--output", c.file};
        if (c.shell.empty()) {
            run = runProgram(exportArguments);
        } else {
            std::string command = c.shell + "exec \"$0\"";
            for (std::size_t i = 0; i < exportArguments.size(); ++i) {
                command += " \"$" + std::to_string(i + 1) + "\"";
            }
            std::vector<std::string> arguments{"-c", command, Program};
            arguments.insert(arguments.end(), exportArguments.begin(), exportArguments.end());
            run = runWithoutTerminal("/bin/sh", {arguments, PlainInput::Null});
        }
        EXPECT_FALSE(run.status.signalled) << "ended by signal " << run.status.code;
        EXPECT_EQ(run.status.shellStatus(), 1);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "cascadix: cannot write '" + c.file + "': " + c.reason + "\n");
        if (!std::filesystem::is_directory(c.file)) {
            EXPECT_EQ(contentsOf(c.file), c.before);
        }
        EXPECT_EQ(filesIn(folder), before);
        EXPECT_EQ(filesIn(folder / "locked"), std::set<std::string>{"table.csv"});
    }
    std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace cascadix
