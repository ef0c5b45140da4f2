// The checks the screens' fixed texts are held to, against texts that pass
// and texts that each fail one of them by a cell.
#include "drawing/fixed_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace cascadix::fixed_text {
namespace {

// Each test runs one check over a table of texts paired with the expected answer, and prints the
// text on a mismatch so the failing row can be found. EXPECT rather than ASSERT lets the remaining
// rows run after a failure.
TEST(FixedText, CentredMeansBlanksEitherSideDifferByAtMostOne) {
    const struct {
        std::string_view text;
        // One blank against none still passes, two against none fails; a text without any ink,
        // empty or all blanks, is never centred.
        bool centred;
    } cases[] = {
        {"ab", true},    {" ab ", true},  {" ab", true},   {"ab ", true},     {"  ab ", true},
        {" ab  ", true}, {"  ab", false}, {"ab  ", false}, {"   ab ", false}, {" ab   ", false},
        {"", false},     {"   ", false},  {"─┐", true},    {"  ║  ", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isCentred(c.text), c.centred) << '"' << c.text << '"';
    }
}

TEST(FixedText, ShapeIsCellsAndBlanksAtEachEnd) {
    const struct {
        std::string_view text;
        // Cells are characters, not bytes: "║ é ║" is 5 cells in 10 bytes. In an all-blank text
        // every blank counts at both ends, so three blanks give 3, 3, 3. "a€" fails although its
        // counts fit, as code page 437 has no euro sign.
        std::size_t cells, leading, trailing;
        bool shaped;
    } cases[] = {
        {"  ab ", 5, 2, 1, true},  {"  ab ", 5, 1, 1, false}, {"  ab ", 5, 2, 2, false},
        {"  ab ", 4, 2, 1, false}, {"║ é ║", 5, 0, 0, true},  {"║ é ║", 7, 0, 0, false},
        {"a€", 2, 0, 0, false},    {"", 0, 0, 0, true},       {"   ", 3, 3, 3, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasShape(c.text, c.cells, c.leading, c.trailing), c.shaped)
            << '"' << c.text << "\" " << c.cells << ' ' << c.leading << ' ' << c.trailing;
    }
}

TEST(FixedText, FramesAndWhatTheyHold) {
    const struct {
        std::string_view text, left, right;
        // A lone "║" is not framed, since one character cannot serve as both edges; "║║" is,
        // around nothing.
        bool framed;
        std::string_view inside;
    } cases[] = {
        {"║ ab ║", "║", "║", true, " ab "}, {"╔══╗", "╔", "╗", true, "══"},
        {"║║", "║", "║", true, ""},         {"║", "║", "║", false, ""},
        {"║ ab ", "║", "║", false, ""},     {" ab ║", "║", "║", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isFramed(c.text, c.left, c.right), c.framed) << c.text;
        // The inside is compared only for framed texts, so the empty string in the other rows is a
        // filler.
        if (c.framed) {
            EXPECT_EQ(inner(c.text, c.left, c.right), c.inside) << c.text;
        }
    }
}

}  // namespace
}  // namespace cascadix::fixed_text
