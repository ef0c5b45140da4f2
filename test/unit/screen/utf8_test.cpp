// The UTF-8 codec against a table of byte strings: characters of every length
// and their boundaries, characters cut short, and each kind of malformed form.
#include "screen/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace cascadix {

// For gtest's messages.
void PrintTo(Utf8Status status, std::ostream* os) {
    *os << (status == Utf8Status::Complete     ? "Complete"
            : status == Utf8Status::Incomplete ? "Incomplete"
                                               : "Invalid");
}

namespace {

// One table of byte strings serves both directions of the codec. Each row gives the bytes, the
// status and length that decodeUtf8 must report for the first character, and the code point if
// that character is complete. The decoding test runs all the rows; the encoding test takes the
// complete ones and expects their code points to turn back into the same bytes.
struct Case {
    const char* name;
    std::string_view bytes;
    Utf8Status status;
    std::size_t length;
    char32_t codePoint;  // for complete characters
};

constexpr Utf8Status Complete = Utf8Status::Complete;
constexpr Utf8Status Incomplete = Utf8Status::Incomplete;
constexpr Utf8Status Invalid = Utf8Status::Invalid;

// The length says how many bytes belong to the bad or unfinished form. A byte that cannot lead,
// such as C0, counts 1 by itself, but an overlong form behind a possible lead counts whole: E0 80
// AF gives 3. A form cut short ends before the byte that broke it, so E2 94 61 gives 2 and leaves
// 61 to be read next.
const Case Cases[] = {
    {"ASCII", "A", Complete, 1, 0x41},
    {"only the first character", "\xc3\xa9!", Complete, 2, 0xE9},
    {"smallest two-byte", "\xc2\x80", Complete, 2, 0x80},
    {"largest two-byte", "\xdf\xbf", Complete, 2, 0x7FF},
    {"smallest three-byte", "\xe0\xa0\x80", Complete, 3, 0x800},
    {"box line", "\xe2\x94\x80", Complete, 3, 0x2500},
    {"below the surrogates", "\xed\x9f\xbf", Complete, 3, 0xD7FF},
    {"above the surrogates", "\xee\x80\x80", Complete, 3, 0xE000},
    {"largest three-byte", "\xef\xbf\xbf", Complete, 3, 0xFFFF},
    {"smallest four-byte", "\xf0\x90\x80\x80", Complete, 4, 0x10000},
    {"emoji", "\xf0\x9f\x98\x80", Complete, 4, 0x1F600},
    {"largest code point", "\xf4\x8f\xbf\xbf", Complete, 4, 0x10FFFF},

    {"no bytes", "", Incomplete, 0, 0},
    {"two-byte lead alone", "\xc3", Incomplete, 1, 0},
    {"three-byte, one missing", "\xe2\x94", Incomplete, 2, 0},
    {"four-byte lead alone", "\xf0", Incomplete, 1, 0},

    {"stray continuation byte", "\x80", Invalid, 1, 0},
    {"byte that cannot lead", "\xff", Invalid, 1, 0},
    {"C0 can only be overlong", "\xc0\xaf", Invalid, 1, 0},
    {"F5 can only be above U+10FFFF", "\xf5\x80\x80\x80", Invalid, 1, 0},
    {"cut short by an ASCII byte", "\xe2\x94\x61", Invalid, 2, 0},
    {"overlong three-byte", "\xe0\x80\xaf", Invalid, 3, 0},
    {"overlong four-byte", "\xf0\x8f\xbf\xbf", Invalid, 4, 0},
    {"first surrogate", "\xed\xa0\x80", Invalid, 3, 0},
    {"last surrogate", "\xed\xbf\xbf", Invalid, 3, 0},
    {"above U+10FFFF", "\xf4\x90\x80\x80", Invalid, 4, 0},
};

TEST(Utf8, DecodesTheFirstCharacterAndTellsItsLength) {
    for (const Case& c : Cases) {
        const Utf8Char got = decodeUtf8(c.bytes);
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.length, c.length) << c.name;
        // The 0 in the other rows is only a filler. For the box line E2 94 80 the payload bits are
        // 0x2, 0x14 and 0, which make 0x2000 + 0x500 + 0 = 0x2500.
        if (c.status == Complete) {
            EXPECT_EQ(got.codePoint, c.codePoint) << c.name;
        }
    }
}

TEST(Utf8, EncodesEveryCompleteCharacterToItsBytes) {
    for (const Case& c : Cases) {
        if (c.status != Complete) {
            continue;
        }
        // A row may hold more than its first character: of C3 A9 and the '!' behind it, only the
        // first two bytes are compared.
        EXPECT_EQ(encodeUtf8(c.codePoint).view(), c.bytes.substr(0, c.length)) << c.name;
    }
}

}  // namespace
}  // namespace cascadix
