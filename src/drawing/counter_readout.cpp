// The counter readout: the four flip-flop indicators read back from the screen
// and shown in binary, hexadecimal and decimal.
#include "drawing/counter_readout.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace cascadix {
namespace {

struct Conversion {
    std::string_view binary;
    std::string_view hexadecimal;
    std::string_view decimal;
};

// Row n holds the texts of value n.
constexpr std::array<Conversion, 16> ConversionTable{{
    {"0000", "0", "0 "},
    {"0001", "1", "1 "},
    {"0010", "2", "2 "},
    {"0011", "3", "3 "},
    {"0100", "4", "4 "},
    {"0101", "5", "5 "},
    {"0110", "6", "6 "},
    {"0111", "7", "7 "},
    {"1000", "8", "8 "},
    {"1001", "9", "9 "},
    {"1010", "A", "10"},
    {"1011", "B", "11"},
    {"1100", "C", "12"},
    {"1101", "D", "13"},
    {"1110", "E", "14"},
    {"1111", "F", "15"},
}};

constexpr bool rowsAreInValueOrder() {
    for (std::size_t value = 0; value < ConversionTable.size(); ++value) {
        const Conversion& row = ConversionTable[value];
        if (row.binary.size() != 4 || row.hexadecimal.size() != 1 || row.decimal.size() != 2) {
            return false;
        }
        for (std::size_t bit = 0; bit < 4; ++bit) {
            const char expected = ((value >> (3 - bit)) & 1U) != 0 ? '1' : '0';
            if (row.binary[bit] != expected) {
                return false;
            }
        }
    }
    return true;
}
static_assert(rowsAreInValueOrder());

constexpr std::uint8_t HighLine = 196;  // ─, steady high in the current sub-step

const Conversion& conversionOf(const BinaryText& binaryText) {
    std::size_t value = 0;
    for (char digit : binaryText.digits) {
        value = value * 2 + (digit == '1' ? 1 : 0);
    }
    return ConversionTable[value];
}

}  // namespace

void refreshCounterReadout(TextScreen& screen, BinaryText& binaryText, ScreenPosition origin,
                           IndicatorSite ff1, IndicatorSite ff2, IndicatorSite ff3,
                           IndicatorSite ff4) {
    // digits[0] is FF4, the most significant bit; digits[3] is FF1.
    const std::array<IndicatorSite, 4> sites{ff1, ff2, ff3, ff4};
    for (std::size_t bit = 0; bit < sites.size(); ++bit) {
        const bool high = screen.readCharacter(sites[bit].row, sites[bit].column) == HighLine;
        binaryText.digits[3 - bit] = high ? '1' : '0';
    }
    const Conversion& conversion = conversionOf(binaryText);

    screen.setPosition(origin.row, origin.column, false);
    screen.writeText("Binary : ");
    screen.writeText(std::string_view(binaryText.digits.data(), binaryText.digits.size()));
    screen.setPosition(origin.row + 1, origin.column, false);
    screen.writeText("Hexadec: ");
    screen.writeText(conversion.hexadecimal);
    screen.setPosition(origin.row + 2, origin.column, false);
    screen.writeText("Decimal: ");
    screen.writeText(conversion.decimal);
}

}  // namespace cascadix
