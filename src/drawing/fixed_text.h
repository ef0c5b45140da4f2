// Compile-time checks for the fixed texts of the screens: lengths in cells,
// blanks at either end, frames and centring, for use in static_assert.
#pragma once

#include <cstddef>
#include <string_view>

#include "screen/cp437.h"

namespace cascadix::fixed_text {

constexpr std::size_t leadingBlanks(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] == ' ') {
        ++n;
    }
    return n;
}

constexpr std::size_t trailingBlanks(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[text.size() - 1 - n] == ' ') {
        ++n;
    }
    return n;
}

// A text of `cells` cells with exactly `leading` and `trailing` blanks at its
// ends, every character of it on the screens' code page.
constexpr bool hasShape(std::string_view text, std::size_t cells, std::size_t leading,
                        std::size_t trailing) {
    return isCp437Text(text) && cellCount(text) == cells && leadingBlanks(text) == leading &&
           trailingBlanks(text) == trailing;
}

// The text starts with `left` and ends with `right`.
constexpr bool isFramed(std::string_view text, std::string_view left, std::string_view right) {
    return text.size() >= left.size() + right.size() && text.starts_with(left) &&
           text.ends_with(right);
}

// The text between the frames, without them.
constexpr std::string_view inner(std::string_view text, std::string_view left,
                                 std::string_view right) {
    return text.substr(left.size(), text.size() - left.size() - right.size());
}

// Not blank, and its blanks on either side differ by at most one.
constexpr bool isCentred(std::string_view text) {
    const std::size_t lead = leadingBlanks(text);
    if (lead == text.size()) {
        return false;
    }
    const std::size_t trail = trailingBlanks(text);
    return lead <= trail + 1 && trail <= lead + 1;
}

}  // namespace cascadix::fixed_text
