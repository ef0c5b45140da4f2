// Which sizes of a display hold the whole 80x25 screen, and which get the
// notice instead.
#include "display/size_notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/cp437.h"
#include "screen/utf8.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

TEST(SizeNotice, TheScreenFitsFromEightyByTwentyFiveOrWhenTheSizeIsUnknown) {
    const struct {
        TerminalSize size;
        bool fits = false;
    } cases[] = {
        {{0, 0}, true},    {{80, 25}, true}, {{200, 60}, true}, {{79, 25}, false},
        {{80, 24}, false}, {{0, 25}, false}, {{80, 0}, false},  {{1, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.size.fitsScreen(), c.fits) << c.size.columns << 'x' << c.size.rows;
    }
}

// The notice's lines, literally, as a terminal and a console window say
// them: centred, the first line naming the display, the hint below.
TEST(SizeNotice, NamesTheTerminalOrTheWindow) {
    const struct {
        TerminalSize size;
        DisplayName name;
        std::vector<NoticeLine> lines;
    } cases[] = {
        {{70, 20},
         DisplayName::Terminal,
         {{10, 27, "Terminal too small"},
          {11, 25, "need 80x25, have 70x20"},
          {12, 17, "Enlarge the window to at least 80x25."}}},
        {{70, 20},
         DisplayName::Window,
         {{10, 28, "Window too small"},
          {11, 25, "need 80x25, have 70x20"},
          {12, 17, "Enlarge the window to at least 80x25."}}},
        {{80, 24},
         DisplayName::Window,
         {{12, 33, "Window too small"},
          {13, 30, "need 80x25, have 80x24"},
          {14, 26, "Enlarge the window by one row."}}},
        {{12, 3}, DisplayName::Window, {{1, 1, "Window too s"}, {2, 1, "need 80x25, "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.columns) + "x" + std::to_string(c.size.rows));
        const std::vector<NoticeLine> notice = sizeNotice(c.size, false, c.name);
        ASSERT_EQ(notice.size(), c.lines.size());
        for (std::size_t i = 0; i < notice.size(); ++i) {
            EXPECT_EQ(notice[i].row, c.lines[i].row) << i;
            EXPECT_EQ(notice[i].column, c.lines[i].column) << i;
            EXPECT_EQ(notice[i].text, c.lines[i].text) << i;
        }
    }
}

// In every language the notice's lines are centred and cut by cells, not by
// bytes: a letter beyond ASCII counts one cell and is never cut in two.
TEST(SizeNotice, EveryLanguageCentresAndCutsByCells) {
    for (const LanguageName& language : Languages) {
        setLanguage(language.language);
        for (const TerminalSize size :
             {TerminalSize{70, 20}, TerminalSize{80, 24}, TerminalSize{79, 25}, TerminalSize{12, 5},
              TerminalSize{5, 1}}) {
            SCOPED_TRACE(std::string(language.code) + " " + std::to_string(size.columns) + "x" +
                         std::to_string(size.rows));
            const std::vector<NoticeLine> notice = sizeNotice(size, true);
            ASSERT_FALSE(notice.empty());
            for (const NoticeLine& line : notice) {
                const int cells = static_cast<int>(cellCount(line.text));
                EXPECT_LE(cells, size.columns) << line.text;
                EXPECT_EQ(line.column, std::max(0, (size.columns - cells) / 2) + 1) << line.text;
                for (std::size_t at = 0; at < line.text.size();) {
                    const Utf8Char c = decodeUtf8(std::string_view(line.text).substr(at));
                    ASSERT_EQ(c.status, Utf8Status::Complete)
                        << "cut inside a letter: " << line.text;
                    at += c.length;
                }
            }
        }
    }
    setLanguage(Language::English);
}

}  // namespace
}  // namespace cascadix
