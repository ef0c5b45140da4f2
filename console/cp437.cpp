// The UTF-8 look-alikes of the character codes, built once into a table.
#include "cp437.h"

#include <array>

#include "utf8.h"

namespace cascadix {
namespace {

// Built once: glyphUtf8 runs for every cell drawn.
constexpr std::array<Utf8Bytes, 256> GlyphBytes = [] {
    std::array<Utf8Bytes, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = encodeUtf8(U'?');
    for (int c = 32; c <= 126; ++c) table[c] = encodeUtf8(static_cast<char32_t>(c));
    for (const auto& g : detail::kGlyphs) table[g.code] = encodeUtf8(g.unicode);
    return table;
}();

}  // namespace

std::string_view glyphUtf8(std::uint8_t code) {
    return GlyphBytes[code].view();
}

}  // namespace cascadix
