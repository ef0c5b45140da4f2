// UTF-8 decoding and encoding, one character at a time, usable at compile time.
// Shared by the code page 437 text functions, the glyph table and the key decoder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cascadix {

enum class Utf8Status {
    Complete,    // a whole, valid character
    Incomplete,  // a valid start that the bytes end within: more may come
    Invalid,     // bytes that are no character
};

struct Utf8Char {
    Utf8Status status = Utf8Status::Incomplete;
    // Bytes the character spans: all of it when complete; when incomplete,
    // the bytes there are; when invalid, the lead byte and the continuation
    // bytes that followed it, up to the length it announced.
    std::size_t length = 0;
    char32_t codePoint = 0;  // only when complete
};

// The character at the start of `bytes`.  Overlong forms, surrogates and
// values above U+10FFFF are invalid, as are a stray continuation byte and a
// byte that cannot lead.  No bytes at all are an incomplete character.
constexpr Utf8Char decodeUtf8(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (lead < 0x80) {
        return {Utf8Status::Complete, 1, lead};
    }
    // C0 and C1 could only start overlong forms, F5 and above only values
    // beyond U+10FFFF.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0) {
        return {Utf8Status::Invalid, 1};
    }
    char32_t cp = lead & (0x7F >> length);
    std::size_t i = 1;
    for (; i < length && i < bytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if ((b & 0xC0) != 0x80) {
            return {Utf8Status::Invalid, i};
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (i < length) {
        return {Utf8Status::Incomplete, i};
    }
    constexpr char32_t SmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < SmallestOfLength[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {Utf8Status::Invalid, length};
    }
    return {Utf8Status::Complete, length, cp};
}

struct Utf8Bytes {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
    constexpr std::string_view view() const { return {bytes.data(), length}; }
};

// The UTF-8 form of a Unicode scalar value (not a surrogate, at most U+10FFFF).
constexpr Utf8Bytes encodeUtf8(char32_t cp) {
    Utf8Bytes out;
    auto& b = out.bytes;
    if (cp < 0x80) {
        b[0] = static_cast<char>(cp);
        out.length = 1;
    } else if (cp < 0x800) {
        b[0] = static_cast<char>(0xC0 | (cp >> 6));
        b[1] = static_cast<char>(0x80 | (cp & 0x3F));
        out.length = 2;
    } else if (cp < 0x10000) {
        b[0] = static_cast<char>(0xE0 | (cp >> 12));
        b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (cp & 0x3F));
        out.length = 3;
    } else {
        b[0] = static_cast<char>(0xF0 | (cp >> 18));
        b[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        b[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[3] = static_cast<char>(0x80 | (cp & 0x3F));
        out.length = 4;
    }
    return out;
}

}  // namespace cascadix
