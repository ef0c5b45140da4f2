// The page's glue, built natively: the frames it lays out for the script, the
// cursor, the state, the step and the screen reader's readout through a short
// run, and the screen's exports against their golden files.
#include "frontends/web/web_session.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/screen_dump.h"

namespace {

constexpr int Columns = 80;
constexpr int Title = 0;
constexpr int Main = 1;
constexpr int Ended = 2;

int cellAt(int row, int column) {
    return (row - 1) * Columns + (column - 1);
}
// Where a cell's character code is in cascadixCells(): three bytes a cell.
std::size_t fieldsAt(int row, int column) {
    return static_cast<std::size_t>(cellAt(row, column)) * 3;
}

void keys(int code, int count) {
    for (int i = 0; i < count; ++i) {
        cascadixKey(code, 0);
    }
}

// The first test of the file, so that it meets the glue as the page's first
// call does: whatever comes before cascadixStart() finds a fresh run, the
// title not yet shown, not a missing one.
TEST(WebSession, ACallBeforeTheStartMeetsAFreshRun) {
    EXPECT_EQ(cascadixState(), Title);
    EXPECT_EQ(cascadixFrame(), 25);
}

TEST(WebSession, StatesCursorAndReadoutThroughARun) {
    struct Case {
        const char* what;
        int code;
        int scanCode;
        int times;
        int state;
        int cursor;
        int step;
        const char* announcement;
    };
    // The readouts of steps 0, 1, 3, 10, 9 (backward), 58 and 62 as the
    // golden screens show them, with the clock's level at each and the
    // pulses counted; at 62 the sixteenth pulse has brought the count back
    // to 0, which the readout shows.
    const Case cases[] = {
        {"title, cursor after the prompt", 0, 0, 0, Title, cellAt(25, 67), -1, ""},
        {"any key: step 0", 'x', 0, 1, Main, -1, 0,
         "Step 0: clock high, 0 clock pulses so far. Counter 0000, hexadecimal 0, decimal 0."},
        {"Right once: step 1", 0, 77, 1, Main, -1, 1,
         "Step 1: clock falling, 1 clock pulse so far. Counter 0000, hexadecimal 0, decimal 0, "
         "a momentary ripple value, not the count of 1."},
        {"Right twice: step 3", 0, 77, 2, Main, -1, 3,
         "Step 3: clock rising, 1 clock pulse so far. Counter 0001, hexadecimal 1, decimal 1."},
        {"Right seven times: step 10", 0, 77, 7, Main, -1, 10,
         "Step 10: clock low, 3 clock pulses so far. Counter 0011, hexadecimal 3, decimal 3."},
        {"Left once: step 9", 0, 75, 1, Main, -1, 9,
         "Step 9: clock falling, 3 clock pulses so far. Counter 0010, hexadecimal 2, decimal 2, "
         "a momentary ripple value, not the count of 3."},
        {"Right 49 times: step 58", 0, 77, 49, Main, -1, 58,
         "Step 58: clock low, 15 clock pulses so far. Counter 1111, hexadecimal F, decimal 15."},
        {"Right four times: step 62", 0, 77, 4, Main, -1, 62,
         "Step 62: clock low, 16 clock pulses so far. Counter 0000, hexadecimal 0, decimal 0."},
        {"Esc: the title", 27, 0, 1, Title, cellAt(25, 67), -1, ""},
        {"Esc at the title: left, cursor at (1, 1)", 27, 0, 1, Ended, 0, -1, ""},
    };
    cascadixStart();
    for (const Case& c : cases) {
        for (int i = 0; i < c.times; ++i) {
            cascadixKey(c.code, c.scanCode);
        }
        cascadixFrame();
        EXPECT_EQ(cascadixState(), c.state) << c.what;
        EXPECT_EQ(cascadixCursor(), c.cursor) << c.what;
        EXPECT_EQ(cascadixStep(), c.step) << c.what;
        EXPECT_EQ(std::string(cascadixAnnouncement()), c.announcement) << c.what;
    }
}

// The pulses in the sentence take the grammatical number of their language:
// French gives 0 and 1 the singular, where English gives 0 the plural.
TEST(WebSession, SaysThePulsesInTheNumberTheirLanguageGivesThem) {
    struct Case {
        int language;  // its place in the description's list
        int step;
        const char* announcement;
    };
    const Case cases[] = {
        {3, 0,
         "Pas 0 : signal d'horloge haut, 0 impulsion d'horloge jusqu'ici. Compteur 0000, "
         "hexad\u00e9cimal 0, d\u00e9cimal 0."},
        {3, 2,
         "Pas 2 : signal d'horloge bas, 1 impulsion d'horloge jusqu'ici. Compteur 0001, "
         "hexad\u00e9cimal 1, d\u00e9cimal 1."},
        {3, 6,
         "Pas 6 : signal d'horloge bas, 2 impulsions d'horloge jusqu'ici. Compteur 0010, "
         "hexad\u00e9cimal 2, d\u00e9cimal 2."},
        {0, 0,
         "Step 0: clock high, 0 clock pulses so far. Counter 0000, hexadecimal 0, decimal 0."},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(cascadixSetLanguage(c.language), 1);
        cascadixStartAt(c.step, 0);
        cascadixFrame();
        EXPECT_EQ(std::string(cascadixAnnouncement()), c.announcement) << c.step;
    }
    cascadixStart();
}

// A link's options: the counter screen at a step, predict mode's line in
// the spoken sentence, the switch; a step outside the steps is the title.
TEST(WebSession, StartsAtAStepInPredictModeAndSaysTheGuessesAnswer) {
    cascadixStartAt(28, 1);
    cascadixFrame();
    EXPECT_EQ(cascadixState(), 1);
    EXPECT_EQ(cascadixStep(), 28);
    EXPECT_EQ(cascadixPredicting(), 1);
    EXPECT_EQ(std::string(cascadixAnnouncement()),
              "Step 28: clock high, 7 clock pulses so far. Counter 0111, hexadecimal 7, decimal 7. "
              "What will the readout show next? Type 0-F.");
    cascadixKey('8', 0);
    cascadixFrame();
    EXPECT_EQ(cascadixTakeBeeps(), 0) << "a wrong guess does not beep";
    EXPECT_EQ(std::string(cascadixAnnouncement()),
              "Step 29: clock falling, 8 clock pulses so far. Counter 0000, hexadecimal 0, decimal "
              "0, a momentary ripple value, not the count of 8. No. You said 8: it shows 0, "
              "rippling to 8. Right: 0 of 1.");
    cascadixSetPredict(0);
    EXPECT_EQ(cascadixPredicting(), 0);
    EXPECT_EQ(std::string(cascadixAnnouncement()),
              "Step 29: clock falling, 8 clock pulses so far. Counter 0000, hexadecimal 0, decimal "
              "0, a momentary ripple value, not the count of 8.");
    for (const int step : {-1, 63}) {
        cascadixStartAt(step, 0);
        EXPECT_EQ(cascadixState(), 0) << step;
        EXPECT_EQ(cascadixPredicting(), 0);
    }
    cascadixStart();
}

// What the script reads before anything else, written out: the screen's
// size, the fields of runs, cells and glyph rectangles in the order the
// other calls lay them out, the states by their numbers, the colours of
// Normal and Reverse, the languages in the order cascadixSetLanguage takes
// them.
TEST(WebSession, DescribesTheScreenAndItsMemoryToTheScript) {
    EXPECT_STREQ(cascadixDescription(),
                 "{\"rows\":25,\"columns\":80,\"helpLineRow\":25,"
                 "\"runFields\":[\"row\",\"first\",\"last\"],"
                 "\"cellFields\":[\"character\",\"foreground\",\"background\"],"
                 "\"shapeFields\":[\"x\",\"y\",\"width\",\"height\",\"quarters\"],"
                 "\"glyphCodes\":256,\"states\":[\"title\",\"main\",\"ended\"],"
                 "\"normal\":{\"foreground\":7,\"background\":0},"
                 "\"reverse\":{\"foreground\":0,\"background\":7},"
                 "\"languages\":[{\"code\":\"en\",\"name\":\"English\"},"
                 "{\"code\":\"de\",\"name\":\"Deutsch\"},"
                 "{\"code\":\"es\",\"name\":\"Espa\u00f1ol\"},"
                 "{\"code\":\"fr\",\"name\":\"Fran\u00e7ais\"},"
                 "{\"code\":\"it\",\"name\":\"Italiano\"}]}");
}

// The language by its place in the description: the page's texts and the
// screens of a fresh run follow it; a number past the list changes nothing.
TEST(WebSession, SetsTheLanguageOfThePageTextsAndOfAFreshRun) {
    const std::string english = cascadixPageTexts();
    EXPECT_EQ(
        english.find("{\"page title\":\"CASCADIX: a four-bit ripple counter, step by step\","), 0U)
        << english;
    EXPECT_NE(english.find(",\"page copy text label\":\"Copy as text: the screen's characters to "
                           "the clipboard\","),
              std::string::npos);
    EXPECT_EQ(english.find("help line"), std::string::npos)
        << "the screens' texts are not the page's";
    EXPECT_EQ(english.back(), '}');
    ASSERT_EQ(cascadixSetLanguage(1), 1);
    const std::string german = cascadixPageTexts();
    EXPECT_NE(german.find("\"page more\":\"Mehr\""), std::string::npos) << german;
    EXPECT_NE(german.find("\"page guess\":\"Tipp {digit}\""), std::string::npos) << german;
    cascadixStartAt(0, 0);
    cascadixFrame();
    const std::string screen = cascadixScreenText();
    EXPECT_NE(
        screen.find(
            " Esc: Titel,  Leertaste oder -> vor,  BS oder <- zur\u00fcck  Brackenhallowmirefield"),
        std::string::npos)
        << screen;
    for (const int bad : {-1, 5, 1000}) {
        EXPECT_EQ(cascadixSetLanguage(bad), 0) << bad;
        EXPECT_EQ(std::string(cascadixPageTexts()), german) << bad;
    }
    ASSERT_EQ(cascadixSetLanguage(0), 1);
    EXPECT_EQ(std::string(cascadixPageTexts()), english);
    cascadixStart();
}

TEST(WebSession, FramesCarryOnlyTheChangedCellsAsShown) {
    cascadixStart();
    EXPECT_EQ(cascadixCursor(), -1) << "no frame yet: no cursor";
    ASSERT_EQ(cascadixFrame(), 25);  // nothing shown yet: every row whole
    const std::int32_t* runs = cascadixRuns();
    EXPECT_EQ(runs[0], 1);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[2], Columns);
    // The last cell of row 1 and the first of row 2: blanks in light grey
    // on black, each with its own three fields.
    for (const std::size_t at : {fieldsAt(1, Columns), fieldsAt(2, 1)}) {
        EXPECT_EQ(std::vector<int>(cascadixCells() + at, cascadixCells() + at + 3),
                  (std::vector<int>{' ', 7, 0}));
    }
    EXPECT_EQ(cascadixFrame(), 0);  // nothing changed

    keys('x', 1);
    ASSERT_GT(cascadixFrame(), 0);
    const std::uint8_t* cells = cascadixCells();
    // Row 1, column 12 holds the ┐ of the timing diagram's clock, hidden:
    // shown as a blank in light grey on black.  Row 25 starts the help line,
    // " ESCape", black on light grey.
    const std::size_t hidden = fieldsAt(1, 12);
    EXPECT_EQ(cells[hidden], ' ');
    EXPECT_EQ(cells[hidden + 1], 7);
    EXPECT_EQ(cells[hidden + 2], 0);
    EXPECT_EQ(std::vector<int>(cells + fieldsAt(25, 2), cells + fieldsAt(25, 2) + 3),
              (std::vector<int>{'E', 0, 7}));

    // One step changes a few runs, never whole screens.
    keys(' ', 1);
    const int stepRuns = cascadixFrame();
    EXPECT_GT(stepRuns, 0);
    EXPECT_LT(stepRuns, 25);

    keys('q', 2);
    EXPECT_EQ(cascadixFrame(), 0);
    EXPECT_EQ(cascadixTakeBeeps(), 2);
    EXPECT_EQ(cascadixTakeBeeps(), 0) << "taken once";
    cascadixInvalidate();
    EXPECT_EQ(cascadixFrame(), 25);
}

// A run that has ended starts again as a fresh one, as the page starts it
// on a key after the program has left: the title, painted whole.
TEST(WebSession, StartingAgainAfterTheProgramHasLeft) {
    cascadixStart();
    cascadixFrame();
    keys(27, 1);
    cascadixFrame();
    ASSERT_EQ(cascadixState(), Ended);
    cascadixStart();
    EXPECT_EQ(cascadixState(), Title);
    EXPECT_EQ(cascadixFrame(), 25);
    EXPECT_EQ(cascadixCursor(), cellAt(25, 67));
}

// The page looks up its named keys in the glue's table: every key the page
// takes by name, with its character code plus 256 times its scan code as the
// rules give them, then the end of the table.
TEST(WebSession, NamedKeysForThePage) {
    const struct {
        const char* name;
        int key;
    } expected[] = {
        {"Esc", 27},
        {"Backspace", 8},
        {"Enter", 13},
        {"Space", 32},
        {"Tab", 9},
        {"Up", 72 * 256},
        {"Down", 80 * 256},
        {"Left", 75 * 256},
        {"Right", 77 * 256},
        {"Home", 71 * 256},
        {"End", 79 * 256},
        {"PageUp", 73 * 256},
        {"PageDown", 81 * 256},
        {"Insert", 82 * 256},
        {"Delete", 83 * 256},
        {"F1", 59 * 256},
        {"F4", 62 * 256},
        {"F5", 63 * 256},
        {"F10", 68 * 256},
        {"F11", 133 * 256},
        {"F12", 134 * 256},
    };
    std::map<std::string, int> table;
    int i = 0;
    for (; cascadixKeyName(i) != nullptr; ++i) {
        EXPECT_TRUE(table.emplace(cascadixKeyName(i), cascadixNamedKey(i)).second)
            << "the name " << cascadixKeyName(i) << " twice";
    }
    EXPECT_EQ(i, 27) << "Esc, Backspace, Tab, Enter, Space and the 22 keys of scan codes";
    EXPECT_EQ(cascadixNamedKey(i), -1) << "past the end";
    EXPECT_EQ(cascadixKeyName(-1), nullptr);
    EXPECT_EQ(cascadixNamedKey(-1), -1);
    for (const auto& e : expected) {
        EXPECT_EQ(table[e.name], e.key) << e.name;
    }
}

// A key as the page sends it, a character code or 0 and a scan code: Right
// steps forward and Left back, and a scan code beside a character is no part
// of the key.
TEST(WebSession, KeysAsCharacterCodeAndScanCode) {
    cascadixStart();
    cascadixKey('x', 0);
    cascadixKey(0, 77);
    cascadixKey(0, 77);
    EXPECT_EQ(cascadixStep(), 2);
    cascadixKey(0, 75);
    EXPECT_EQ(cascadixStep(), 1);
    cascadixKey(' ', 57);
    EXPECT_EQ(cascadixStep(), 2);
    EXPECT_EQ(cascadixTakeBeeps(), 0);
}

// What an export function returned, read as the page's script reads it: the
// bytes the pointer and cascadixExportLength() describe.
std::string exported(const char* text) {
    return {text, static_cast<std::size_t>(cascadixExportLength())};
}

std::string golden(const std::string& name) {
    const auto text = cascadix::screen_dump::readTextFile(
        std::filesystem::path(CASCADIX_GOLDEN_DIR) / "export" / name);
    EXPECT_TRUE(text.has_value()) << "no golden file " << name;
    return text.value_or("");
}

TEST(WebSession, ExportsTheScreenShownAsTextAndSvg) {
    struct Case {
        const char* what;
        int code;
        int times;
        const char* text;
        const char* svg;
    };
    // From the title: one key leaves it, then each Space is one step.
    const Case cases[] = {
        {"the title", 0, 0, "title.txt", "title.svg"},
        {"step 5", ' ', 6, "step5.txt", "step5.svg"},
        {"step 37", ' ', 32, "step37.txt", "step37.svg"},
    };
    cascadixStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys(c.code, c.times);
        for (const auto& [name, actual] : {std::pair{c.text, exported(cascadixScreenText())},
                                           std::pair{c.svg, exported(cascadixScreenSvg())}}) {
            const std::string expected = golden(name);
            EXPECT_TRUE(actual == expected)
                << name << ":\n"
                << cascadix::screen_dump::describeDifferences(expected, actual);
        }
    }
}

// The worksheet exports as the page will read them, each whole up to its
// length: the light picture of the screen shown, the table and the dump.
TEST(WebSession, ExportsTheLightPictureTheTableAndTheDump) {
    cascadixStart();
    keys(' ', 6);  // step 5
    const std::string light = exported(cascadixScreenSvgLight());
    EXPECT_TRUE(light.starts_with("<?xml")) << light.substr(0, 40);
    EXPECT_TRUE(light.ends_with("</svg>\n"));
    EXPECT_NE(light.find("<rect width=\"800\" height=\"500\" fill=\"#ffffff\"/>"),
              std::string::npos)
        << "white paper";
    EXPECT_NE(light, golden("step5.svg"));
    const std::string table = exported(cascadixTableCsv());
    EXPECT_TRUE(
        table.starts_with("step,clock,Q1,Q2,Q3,Q4,binary,hexadecimal,decimal,clock count,"
                          "momentary\r\n0,high,low,low,low,low,0000,0,0,0,no\r\n"))
        << table.substr(0, 120);
    EXPECT_NE(table.find("\r\n5,falling,falling,rising,low,low,0000,0,0,2,yes\r\n"),
              std::string::npos);
    EXPECT_TRUE(table.ends_with("\r\n62,low,low,low,low,low,0000,0,0,16,no\r\n"));
    const std::string dump = exported(cascadixTimingVcd());
    EXPECT_TRUE(dump.starts_with("$version cascadix ")) << dump.substr(0, 40);
    EXPECT_NE(dump.find("$var wire 4 r readout [3:0] $end\n"), std::string::npos);
    EXPECT_TRUE(dump.ends_with("\n#63\n"));
    EXPECT_EQ(cascadixStep(), 5) << "the exports leave the session as it was";
}

TEST(WebSession, GlyphsAreTheLookAlikesOfTheCodes) {
    EXPECT_EQ(cascadixGlyph('A'), 'A');
    EXPECT_EQ(cascadixGlyph(196), 0x2500);  // ─
    EXPECT_EQ(cascadixGlyph(219), 0x2588);  // █
    EXPECT_EQ(cascadixGlyph(205), 0x2550);  // ═
}

// The palette as the page reads it, and the shape table as it reads it: the
// rectangles of ┌ at the PC's 9 by 16 cell, where the index says.
TEST(WebSession, PaletteAndGlyphShapesAsThePageReadsThem) {
    std::string palette;
    for (int colour = 0; colour < 16; ++colour) {
        palette += std::string(cascadixColour(colour)) + ' ';
    }
    EXPECT_EQ(palette,
              "#000000 #0000aa #00aa00 #00aaaa #aa0000 #aa00aa #aa5500 #aaaaaa "
              "#555555 #5555ff #55ff55 #55ffff #ff5555 #ff55ff #ffff55 #ffffff ");
    const std::int32_t* table = cascadixGlyphShapes(9, 16);
    constexpr std::ptrdiff_t Rects = 257;  // where the rectangles start
    constexpr std::ptrdiff_t Fields = 5;
    constexpr std::ptrdiff_t LetterA = 65;
    EXPECT_EQ(table[LetterA + 1] - table[LetterA], 0);
    ASSERT_EQ(table[219] - table[218], 2);  // ┌
    const std::int32_t* corner = table + Rects + table[218] * Fields;
    EXPECT_EQ(std::vector<std::int32_t>(corner, corner + 10),
              (std::vector<std::int32_t>{4, 7, 5, 1, 4, 4, 7, 1, 9, 4}));
    // ░, the first code with a shape, fills the whole cell with a quarter of
    // the colour; the count of all comes last.
    ASSERT_EQ(table[176], 0);
    EXPECT_EQ(std::vector<std::int32_t>(table + Rects, table + Rects + Fields),
              (std::vector<std::int32_t>{0, 0, 9, 16, 1}));
    EXPECT_EQ(table[256], table[224]) << "no shapes after ▀";
}

}  // namespace
