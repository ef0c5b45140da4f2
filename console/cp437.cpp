// The UTF-8 look-alikes of the character codes, built once into a table.
#include "cp437.h"

#include <array>

namespace cascadix {
namespace {

struct Utf8Table {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};

    constexpr Utf8Table() {
        for (int c = 0; c < 256; ++c) set(c, U'?');
        for (int c = 32; c <= 126; ++c) set(c, static_cast<char32_t>(c));
        for (const auto& g : detail::kGlyphs) set(g.code, g.unicode);
    }
    constexpr void set(int code, char32_t cp) {
        auto& b = bytes[code];
        if (cp < 0x80) {
            b[0] = static_cast<char>(cp);
            length[code] = 1;
        } else if (cp < 0x800) {
            b[0] = static_cast<char>(0xC0 | (cp >> 6));
            b[1] = static_cast<char>(0x80 | (cp & 0x3F));
            length[code] = 2;
        } else {
            b[0] = static_cast<char>(0xE0 | (cp >> 12));
            b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            b[2] = static_cast<char>(0x80 | (cp & 0x3F));
            length[code] = 3;
        }
    }
};

constexpr Utf8Table kUtf8{};

}  // namespace

std::string_view glyphUtf8(std::uint8_t code) {
    return {kUtf8.bytes[code].data(), kUtf8.length[code]};
}

}  // namespace cascadix
