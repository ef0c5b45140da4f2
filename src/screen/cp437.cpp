// The UTF-8 form of every character code, built once into a table.
#include "screen/cp437.h"

#include <array>

#include "screen/utf8.h"

namespace cascadix {
namespace {

// Made at compile time, so that glyphUtf8, which runs for every cell drawn, is
// one lookup.
constexpr std::array<Utf8Bytes, 256> GlyphBytes = [] {
    std::array<Utf8Bytes, 256> table{};
    for (std::size_t c = 0; c < 32; ++c) {
        table[c] = encodeUtf8(U'?');
    }
    for (std::size_t c = 32; c <= 126; ++c) {
        table[c] = encodeUtf8(static_cast<char32_t>(c));
    }
    table[127] = encodeUtf8(U'?');
    for (std::size_t c = 128; c < 256; ++c) {
        table[c] = encodeUtf8(detail::UpperHalf[c - 128]);
    }
    return table;
}();

}  // namespace

std::string_view glyphUtf8(std::uint8_t code) {
    return GlyphBytes[code].view();
}

char32_t glyphCodePoint(std::uint8_t code) {
    return decodeUtf8(glyphUtf8(code)).codePoint;
}

}  // namespace cascadix
