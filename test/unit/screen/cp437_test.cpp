// The code page 437 glyph table: the code of every look-alike and back, the
// screens' line and block glyphs by code, and UTF-8 texts turned into codes.
#include "screen/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace cascadix {
namespace {

TEST(Cp437, LookAlikesRoundTrip) {
    const std::string_view all = "─│┌┐└┘├┤┼█▄═║╔╗╚╝╟╢";
    const int codes[] = {196, 179, 218, 191, 192, 217, 195, 180, 197, 219,
                         220, 205, 186, 201, 187, 200, 188, 199, 182};
    std::size_t pos = 0;
    for (int code : codes) {
        const std::size_t start = pos;
        EXPECT_EQ(nextCp437(all, pos), code);
        EXPECT_EQ(glyphUtf8(static_cast<std::uint8_t>(code)), all.substr(start, pos - start));
    }
    EXPECT_EQ(pos, all.size());
    static_assert(cellCount("a─b") == 3);
    static_assert(isCp437Text("┌─┐ ok é") && !isCp437Text("€"));
}

TEST(Cp437, EveryUpperCodeComesBackFromItsLookAlike) {
    for (int code = 128; code <= 255; ++code) {
        const std::string_view glyph = glyphUtf8(static_cast<std::uint8_t>(code));
        EXPECT_GE(glyph.size(), 2u) << code << " must render as a look-alike, not ASCII";
        std::size_t pos = 0;
        EXPECT_EQ(nextCp437(glyph, pos), code) << glyph;
        EXPECT_EQ(pos, glyph.size()) << code;
    }
}

TEST(Cp437, GlyphsOfCodes) {
    struct Case {
        int code;
        std::string_view utf8;
    };
    // The edges of ASCII and of the control codes, and at least one code of
    // every eight in the upper half that the screens' glyphs leave out, so
    // that an entry missing or out of place shows.
    const Case cases[] = {
        {0, "?"},   {31, "?"},  {32, " "},  {126, "~"}, {127, "?"}, {128, "Ç"},        {141, "ì"},
        {148, "ö"}, {158, "₧"}, {164, "ñ"}, {171, "½"}, {225, "ß"}, {227, "π"},        {230, "µ"},
        {236, "∞"}, {241, "±"}, {249, "∙"}, {250, "·"}, {254, "■"}, {255, "\xc2\xa0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glyphUtf8(static_cast<std::uint8_t>(c.code)), c.utf8) << c.code;
    }
}

TEST(Cp437, TextsBecomeCodesAndAnythingElseAQuestionMark) {
    struct Case {
        const char* name;
        std::string_view utf8;
        std::vector<int> codes;
        bool isText;
    };
    const Case cases[] = {
        {"ASCII, a line and a letter", "a─é", {97, 196, 130}, true},
        {"the ends of printable ASCII", " ~", {32, 126}, true},
        {"DEL is no text", "\x7f", {'?'}, false},
        {"nor is the control code before Space", "\x1f", {'?'}, false},
        {"outside code page 437", "€", {'?'}, false},
        {"control character", "a\n", {97, '?'}, false},
        {"cut short at the end", "\xe2\x94", {'?'}, false},
        {"surrogate is one character", "\xed\xa0\x80!", {'?', '!'}, false},
        {"overlong form", "\xc0\xaf", {'?', '?'}, false},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (std::size_t pos = 0; pos < c.utf8.size();) {
            got.push_back(nextCp437(c.utf8, pos));
        }
        EXPECT_EQ(got, c.codes) << c.name;
        EXPECT_EQ(isCp437Text(c.utf8), c.isText) << c.name;
    }
}

}  // namespace
}  // namespace cascadix
