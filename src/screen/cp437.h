// Code page 437 as the program uses it: the character codes of screen cells and
// their Unicode look-alikes.  Fixed texts are written in source as UTF-8 and
// turned into codes here; the renderer turns codes back into UTF-8.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/utf8.h"

namespace cascadix {

// The UTF-8 form of one character code.  Codes 32 to 126 are ASCII, codes 128
// to 255 their Unicode look-alikes; the control codes 0 to 31 and 127, which
// are never sent to a terminal as they are, show as "?".
std::string_view glyphUtf8(std::uint8_t code);

// The Unicode character of the same code, for painters that take one: the
// character glyphUtf8 spells.
char32_t glyphCodePoint(std::uint8_t code);

// The code of a Unicode character: printable ASCII is itself, a look-alike
// is the code it stands for.  Any other character has none.
constexpr std::optional<std::uint8_t> cp437Code(char32_t cp);

// Decodes the next character of a UTF-8 text at `pos` into its code and
// advances `pos` past it.  A character without a code, or malformed UTF-8,
// becomes '?'.
constexpr std::uint8_t nextCp437(std::string_view utf8, std::size_t& pos);

// Number of characters (screen cells) in a UTF-8 text: one for each code
// nextCp437 gives, malformed bytes included.
constexpr std::size_t cellCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++n) {
        const std::size_t length = decodeUtf8(utf8.substr(pos)).length;
        pos += length == 0 ? 1 : length;
    }
    return n;
}

// True when every character of the text has a code: printable ASCII or a
// look-alike of a code from 128 to 255.  Meant for static_assert.
constexpr bool isCp437Text(std::string_view utf8);

namespace detail {

// The Unicode look-alikes of codes 128 to 255, in code order, eight a row.
// clang-format off
inline constexpr std::array<char32_t, 128> UpperHalf{
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',  // 128
    U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 136
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù',  // 144
    U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 152
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º',  // 160
    U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // 168
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',  // 176
    U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // 184
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',  // 192
    U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // 200
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',  // 208
    U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // 216
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',  // 224
    U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // 232
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',  // 240
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',  // 248
};
// clang-format on

// The look-alikes sorted, each with its code, for a binary search.
struct LookAlike {
    char32_t unicode;
    std::uint8_t code;
};

inline constexpr std::array<LookAlike, 128> ByLookAlike = [] {
    std::array<LookAlike, 128> index{};
    for (std::size_t i = 0; i < index.size(); ++i) {
        index[i] = {UpperHalf[i], static_cast<std::uint8_t>(128 + i)};
    }
    std::sort(index.begin(), index.end(),
              [](LookAlike a, LookAlike b) { return a.unicode < b.unicode; });
    return index;
}();

static_assert(std::adjacent_find(ByLookAlike.begin(), ByLookAlike.end(),
                                 [](LookAlike a, LookAlike b) { return a.unicode == b.unicode; }) ==
                  ByLookAlike.end(),
              "each look-alike stands for one code");
static_assert(ByLookAlike.front().unicode > 126, "no look-alike is printable ASCII");

}  // namespace detail

constexpr std::optional<std::uint8_t> cp437Code(char32_t cp) {
    if (cp >= 32 && cp <= 126) {
        return static_cast<std::uint8_t>(cp);
    }
    const auto& index = detail::ByLookAlike;
    const auto at = std::lower_bound(index.begin(), index.end(), cp,
                                     [](detail::LookAlike a, char32_t u) { return a.unicode < u; });
    if (at != index.end() && at->unicode == cp) {
        return at->code;
    }
    return std::nullopt;
}

namespace detail {
// The code of the character at `pos`, if it has one; advances `pos` past it,
// or past the bytes of a malformed one.
constexpr std::optional<std::uint8_t> nextCode(std::string_view utf8, std::size_t& pos) {
    const Utf8Char c = decodeUtf8(utf8.substr(pos));
    pos += c.length;
    if (c.status != Utf8Status::Complete) {
        return std::nullopt;
    }
    return cp437Code(c.codePoint);
}
}  // namespace detail

constexpr std::uint8_t nextCp437(std::string_view utf8, std::size_t& pos) {
    return detail::nextCode(utf8, pos).value_or('?');
}

constexpr bool isCp437Text(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (!detail::nextCode(utf8, pos)) {
            return false;
        }
    }
    return true;
}

}  // namespace cascadix
