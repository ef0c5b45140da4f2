// Code page 437 as the program uses it: the character codes of screen cells and
// their Unicode look-alikes.  Fixed texts are written in source as UTF-8 and
// turned into codes here; the renderer turns codes back into UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utf8.h"

namespace cascadix {

// The UTF-8 form of one character code.  Codes 32 to 126 are ASCII; the
// box-drawing and block codes the screens use have their look-alikes; any
// other code shows as "?".
std::string_view glyphUtf8(std::uint8_t code);

// Decodes the next character of a UTF-8 text at `pos` into its code and
// advances `pos` past it.  A character without a code becomes '?'.
constexpr std::uint8_t nextCp437(std::string_view utf8, std::size_t& pos);

// Number of characters (screen cells) in a UTF-8 text.
constexpr std::size_t cellCount(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

// True when every character of the text has a code page 437 code the screens
// use: printable ASCII or one of the look-alikes.  Meant for static_assert.
constexpr bool isCp437Text(std::string_view utf8);

namespace detail {
struct Glyph {
    std::uint8_t code;
    char32_t unicode;
};
inline constexpr Glyph kGlyphs[] = {
    {196, U'─'}, {179, U'│'}, {218, U'┌'}, {191, U'┐'}, {192, U'└'}, {217, U'┘'}, {195, U'├'},
    {180, U'┤'}, {197, U'┼'}, {219, U'█'}, {220, U'▄'}, {205, U'═'}, {186, U'║'}, {201, U'╔'},
    {187, U'╗'}, {200, U'╚'}, {188, U'╝'}, {199, U'╟'}, {182, U'╢'},
};

constexpr int codeOf(char32_t cp) {
    if (cp >= 32 && cp <= 126) return static_cast<int>(cp);
    for (const Glyph& g : kGlyphs) {
        if (g.unicode == cp) return g.code;
    }
    return -1;
}

// The code of the character at `pos`, or -1; advances `pos` past it, or past
// the bytes of a malformed one.
constexpr int nextCode(std::string_view utf8, std::size_t& pos) {
    const Utf8Char c = decodeUtf8(utf8.substr(pos));
    pos += c.length;
    return c.status == Utf8Status::Complete ? codeOf(c.codePoint) : -1;
}
}  // namespace detail

constexpr std::uint8_t nextCp437(std::string_view utf8, std::size_t& pos) {
    const int code = detail::nextCode(utf8, pos);
    return code < 0 ? std::uint8_t{'?'} : static_cast<std::uint8_t>(code);
}

constexpr bool isCp437Text(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (detail::nextCode(utf8, pos) < 0) return false;
    }
    return true;
}

}  // namespace cascadix
