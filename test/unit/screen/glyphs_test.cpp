// The glyph table: the arms of every box-drawing glyph as its Unicode name
// gives them, which codes are drawn as shapes, pictures of a few glyphs at
// the PC's cell size, lines that meet across every edge, and strokes that
// stay inside even the smallest cell.
#include "screen/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "screen/cp437.h"
#include "screen/utf8.h"

namespace cascadix {
namespace {

std::uint8_t codeOf(char32_t glyph) {
    return cp437Code(glyph).value_or(0);
}

char32_t codePointOf(int code) {
    return decodeUtf8(glyphUtf8(static_cast<std::uint8_t>(code))).codePoint;
}

// The arms of each box-drawing glyph, {up, down, left, right} with 1 for a
// light (single) line and 2 for a double one, as read from its Unicode name:
// "DOWN SINGLE AND RIGHT DOUBLE" is ╒.
TEST(Glyphs, EveryBoxDrawingGlyphHasTheArmsItsNameGives) {
    const std::map<char32_t, LineArms> expected{
        {U'─', {0, 0, 1, 1}}, {U'│', {1, 1, 0, 0}}, {U'┌', {0, 1, 0, 1}}, {U'┐', {0, 1, 1, 0}},
        {U'└', {1, 0, 0, 1}}, {U'┘', {1, 0, 1, 0}}, {U'├', {1, 1, 0, 1}}, {U'┤', {1, 1, 1, 0}},
        {U'┬', {0, 1, 1, 1}}, {U'┴', {1, 0, 1, 1}}, {U'┼', {1, 1, 1, 1}}, {U'═', {0, 0, 2, 2}},
        {U'║', {2, 2, 0, 0}}, {U'╒', {0, 1, 0, 2}}, {U'╓', {0, 2, 0, 1}}, {U'╔', {0, 2, 0, 2}},
        {U'╕', {0, 1, 2, 0}}, {U'╖', {0, 2, 1, 0}}, {U'╗', {0, 2, 2, 0}}, {U'╘', {1, 0, 0, 2}},
        {U'╙', {2, 0, 0, 1}}, {U'╚', {2, 0, 0, 2}}, {U'╛', {1, 0, 2, 0}}, {U'╜', {2, 0, 1, 0}},
        {U'╝', {2, 0, 2, 0}}, {U'╞', {1, 1, 0, 2}}, {U'╟', {2, 2, 0, 1}}, {U'╠', {2, 2, 0, 2}},
        {U'╡', {1, 1, 2, 0}}, {U'╢', {2, 2, 1, 0}}, {U'╣', {2, 2, 2, 0}}, {U'╤', {0, 1, 2, 2}},
        {U'╥', {0, 2, 1, 1}}, {U'╦', {0, 2, 2, 2}}, {U'╧', {1, 0, 2, 2}}, {U'╨', {2, 0, 1, 1}},
        {U'╩', {2, 0, 2, 2}}, {U'╪', {1, 1, 2, 2}}, {U'╫', {2, 2, 1, 1}}, {U'╬', {2, 2, 2, 2}},
    };
    ASSERT_EQ(expected.size(), 40u);
    for (int code = 0; code < 256; ++code) {
        const auto arms = expected.find(codePointOf(code));
        const LineArms want = arms == expected.end() ? LineArms{} : arms->second;
        const LineArms got = lineArms(static_cast<std::uint8_t>(code));
        EXPECT_EQ(got, want) << "code " << code << ": " << got.up << got.down << got.left
                             << got.right;
    }
}

// Exactly the box-drawing and block elements of Unicode (U+2500 to U+259F)
// are drawn as shapes; ■, a square in the middle of its cell, is not.
TEST(Glyphs, TheLineAndBlockGlyphsAreTheUnicodeBoxDrawingAndBlockElements) {
    for (int code = 0; code < 256; ++code) {
        const char32_t glyph = codePointOf(code);
        const bool lineOrBlock = glyph >= 0x2500 && glyph <= 0x259F;
        const auto c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(isLineOrBlockGlyph(c), lineOrBlock) << code;
        EXPECT_EQ(glyphShape(c, 9, 16).count > 0, lineOrBlock) << code;
    }
}

// The cell as rows of pixels: '#' all of the colour, '1' to '3' that many
// quarters of it, '.' none.
std::vector<std::string> picture(std::uint8_t code, int width, int height) {
    std::vector<std::string> rows(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), '.'));
    const GlyphShape shape = glyphShape(code, width, height);
    for (int i = 0; i < shape.count; ++i) {
        const CellRect& r = shape.rects[static_cast<std::size_t>(i)];
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)) =
                    r.quarters == 4 ? '#' : static_cast<char>('0' + r.quarters);
            }
        }
    }
    return rows;
}

TEST(Glyphs, GlyphsInThePcsNineBySixteenCell) {
    const std::string blank = ".........";
    const std::string centre = "....#....";
    struct Case {
        char32_t glyph;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> top(7, blank);
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> doubleDown(6, "..#...#..");
    const Case cases[] = {
        {U'┌', join(join(top, {"....#####"}), std::vector<std::string>(8, centre))},
        {U'┤', join(join(std::vector<std::string>(7, centre), {"#####...."}),
                    std::vector<std::string>(8, centre))},
        {U'╔', join(join(std::vector<std::string>(5, blank),
                         {"..#######", "..#......", "..#......", "..#......", "..#...###"}),
                    doubleDown)},
        {U'╗', join(join(std::vector<std::string>(5, blank),
                         {"#######..", "......#..", "......#..", "......#..", "###...#.."}),
                    doubleDown)},
        {U'┘', join(join(std::vector<std::string>(7, centre), {"#####...."}),
                    std::vector<std::string>(8, blank))},
        {U'╝', join(join(std::vector<std::string>(5, "..#...#.."),
                         {"###...#..", "......#..", "......#..", "......#..", "#######.."}),
                    std::vector<std::string>(6, blank))},
        {U'╟', join(join(std::vector<std::string>(7, "..#...#.."), {"..#...###"}),
                    std::vector<std::string>(8, "..#...#.."))},
        // A single line meeting one double line across it reaches its far line.
        {U'╕', join(join(std::vector<std::string>(5, blank),
                         {"#######..", centre, centre, centre, "#####...."}),
                    std::vector<std::string>(6, centre))},
        {U'═', join(join(std::vector<std::string>(5, blank),
                         {"#########", blank, blank, blank, "#########"}),
                    std::vector<std::string>(6, blank))},
        {U'▄', join(std::vector<std::string>(8, blank), std::vector<std::string>(8, "#########"))},
        {U'▐', std::vector<std::string>(16, "....#####")},
        {U'▒', std::vector<std::string>(16, "222222222")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture(codeOf(c.glyph), 9, 16), c.rows) << encodeUtf8(c.glyph).view();
    }
}

// What a glyph shows on one edge of its cell: '#' where it is lit.
std::string edge(const std::vector<std::string>& rows, char side) {
    std::string pixels;
    if (side == 'l' || side == 'r') {
        for (const std::string& row : rows) {
            pixels += side == 'l' ? row.front() : row.back();
        }
    } else {
        pixels = side == 't' ? rows.front() : rows.back();
    }
    return pixels;
}

// Lines meet across every edge: at each size, every glyph with a single arm
// toward an edge lights the same pixels of it, and the same as any glyph with
// a single arm toward it from the other side; so for double arms.  (In
// cells narrower than 7 pixels the outer line of a double line lies on the
// cell's edge itself.)
TEST(Glyphs, LinesOfEqualWeightMeetAcrossEveryEdgeAtEverySize) {
    for (int width = 7; width <= 40; ++width) {
        const int height = (width * 16 + 4) / 9;
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Per direction (0 across, 1 down) and weight, the pixels first seen.
        std::map<std::pair<int, int>, std::string> seen;
        for (int code = 179; code <= 218; ++code) {
            const auto c = static_cast<std::uint8_t>(code);
            const LineArms arms = lineArms(c);
            const std::vector<std::string> rows = picture(c, width, height);
            const std::pair<int, char> sides[] = {
                {arms.left, 'l'}, {arms.right, 'r'}, {arms.up, 't'}, {arms.down, 'b'}};
            for (const auto& [weight, side] : sides) {
                if (weight == 0) {
                    continue;
                }
                const std::string pixels = edge(rows, side);
                const auto key = std::pair{side == 'l' || side == 'r' ? 0 : 1, weight};
                const auto [first, inserted] = seen.emplace(key, pixels);
                EXPECT_EQ(pixels, first->second)
                    << "code " << code << ", side " << side << ", weight " << weight;
            }
        }
        // A double line is two strokes as thick as the single one, apart.
        for (const int direction : {0, 1}) {
            const auto lit = [&](int weight) {
                const std::string& pixels = seen[{direction, weight}];
                return std::count(pixels.begin(), pixels.end(), '#');
            };
            EXPECT_GE(lit(1), 1) << direction;
            EXPECT_EQ(lit(2), 2 * lit(1)) << direction;
        }
    }
}

// However small the cell, every rectangle of every glyph lies inside it, so
// that nothing is left on the cells beside it when it is painted over.
TEST(Glyphs, NoStrokeLeavesItsCellAtAnySize) {
    for (int width = 1; width <= 40; ++width) {
        for (int height = 1; height <= 72; ++height) {
            for (int code = 0; code < 256; ++code) {
                const GlyphShape shape = glyphShape(static_cast<std::uint8_t>(code), width, height);
                ASSERT_LE(shape.count, GlyphShape::MaxRects);
                for (int i = 0; i < shape.count; ++i) {
                    const CellRect& r = shape.rects[static_cast<std::size_t>(i)];
                    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 &&
                                r.x + r.width <= width && r.y + r.height <= height)
                        << "code " << code << " in " << width << "x" << height << ": " << r.x << ","
                        << r.y << " " << r.width << "x" << r.height;
                }
            }
        }
    }
}

}  // namespace
}  // namespace cascadix
