// The screen encoders on small hand-made screens: what a Hidden cell gives
// away (nothing), which blanks are left off, and the characters that markup
// would read as its own.
#include "display/screen_export.h"

#include <gtest/gtest.h>

#include <string>

namespace cascadix {
namespace {

// Row 1: "a&b" then "<\"x\">" in Reverse, a Hidden "secret", a Reverse blank.
// Row 2: "─┐" and blanks.  Every other row blank.
TextScreen sampleScreen() {
    TextScreen screen;
    screen.setPosition(1, 1, false);
    screen.writeText("a&b");
    screen.setAttribute(Reverse);
    screen.writeText("<\"x\">");
    screen.setAttribute(Hidden);
    screen.writeText("secret");
    screen.setAttribute(Reverse);
    screen.writeText(" ");
    screen.setAttribute(Normal);
    screen.setPosition(2, 1, false);
    screen.writeText("─┐");
    return screen;
}

std::string firstLines(const std::string& text, int count) {
    std::size_t end = 0;
    for (int i = 0; i < count; ++i) {
        end = text.find('\n', end) + 1;
    }
    return text.substr(0, end);
}

TEST(ScreenExport, TextShowsWhatIsSeenWithoutTheBlanksAtTheEnds) {
    const TextScreen screen = sampleScreen();
    const std::string text = screenText(screen);
    EXPECT_EQ(firstLines(text, 3), "a&b<\"x\">\n─┐\n\n");
    EXPECT_EQ(text.size(), firstLines(text, 3).size() + 22) << "25 lines in all";
    EXPECT_EQ(screenText(screen, 2, 2), "─┐\n");
}

TEST(ScreenExport, HtmlEscapesMarkupAndKeepsReverseVideoAsSpans) {
    const std::string html = screenHtml(sampleScreen());
    const std::string reverse = "<span style=\"color:#000000;background:#aaaaaa\">";
    // The Hidden cells are plain blanks; the Reverse blank after them keeps its
    // background.
    const std::string firstRow =
        "a&amp;b" + reverse + "&lt;&quot;x&quot;&gt;</span>      " + reverse + " </span>\n";
    EXPECT_NE(html.find(">" + firstRow + "─┐\n\n"), std::string::npos) << html;
    EXPECT_EQ(html.find("secret"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 7), "</pre>\n");
}

TEST(ScreenExport, SvgEscapesTextDrawsLinesAsShapesAndHidesHiddenCells) {
    const std::string svg = screenSvg(sampleScreen());
    for (const std::string text : {"&amp;", "&lt;", "&gt;", "&quot;"}) {
        EXPECT_NE(svg.find(">" + text + "</text>"), std::string::npos) << text;
    }
    EXPECT_EQ(svg.find("secret"), std::string::npos);
    for (const char hidden : std::string("secrt")) {
        EXPECT_EQ(svg.find(std::string(">") + hidden + "</text>"), std::string::npos) << hidden;
    }
    EXPECT_EQ(svg.find("─"), std::string::npos) << "box lines are drawn, not written";
    EXPECT_EQ(svg.find("┐"), std::string::npos);
}

// A blank shows only its background: one in a run of the same background
// stays in the run's span, whatever its own foreground.
TEST(ScreenExport, HtmlKeepsABlankInTheSpanOfItsBackground) {
    TextScreen screen;
    screen.setPosition(1, 1, false);
    screen.setAttribute(Reverse);
    screen.writeText("ab");
    screen.setAttribute(CellAttribute{15, 7});
    screen.writeText(" ");
    screen.setAttribute(Reverse);
    screen.writeText("c");
    const std::string html = screenHtml(screen);
    const std::string row = "<span style=\"color:#000000;background:#aaaaaa\">ab c</span>\n";
    EXPECT_NE(html.find(row), std::string::npos) << html;
    EXPECT_EQ(html.find("<span", html.find(row) + 1), std::string::npos) << html;
}

// The first and the last column are drawn like any other, and the three
// shades are a quarter, a half and three quarters of their colour.
TEST(ScreenExport, SvgDrawsTheEdgeColumnsAndTheShadesInQuarters) {
    TextScreen screen;
    screen.setPosition(1, 1, false);
    screen.writeText("A");
    screen.setPosition(1, 80, false);
    screen.writeText("Z");
    screen.setPosition(3, 1, false);
    screen.writeText("░▒▓");
    const std::string svg = screenSvg(screen);
    EXPECT_NE(svg.find("<text x=\"5\" y=\"15\" fill=\"#aaaaaa\">A</text>"), std::string::npos);
    EXPECT_NE(svg.find("<text x=\"795\" y=\"15\" fill=\"#aaaaaa\">Z</text>"), std::string::npos);
    const struct {
        const char* opacity;
        const char* cell;  // the rectangle of the shade's cell, row 3
    } shades[] = {
        {"0.25", "M0 40h10v20h-10z"},
        {"0.50", "M10 40h10v20h-10z"},
        {"0.75", "M20 40h10v20h-10z"},
    };
    for (const auto& shade : shades) {
        EXPECT_NE(
            svg.find(std::string("fill-opacity=\"") + shade.opacity + "\" d=\"" + shade.cell + '"'),
            std::string::npos)
            << shade.opacity << '\n'
            << svg;
    }
}

}  // namespace
}  // namespace cascadix
