// The counter readout: the four flip-flop indicators read back from the screen
// and shown in binary, hexadecimal and decimal.
#include "drawing/counter_readout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drawing/level_indicators.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

// A picture's top-left cell shows this only where the level in the current
// step is a steady high: the readout counts that flip-flop as 1.
constexpr std::uint8_t SteadyHigh = levelCells(Level::High).top;

constexpr bool onlyHighShowsSteadyHigh() {
    for (const Level level : {Level::Low, Level::Rising, Level::Falling}) {
        if (levelCells(level).top == SteadyHigh) {
            return false;
        }
    }
    return true;
}
static_assert(onlyHighShowsSteadyHigh());

}  // namespace

void refreshCounterReadout(TextScreen& screen, BinaryText& binaryText, ScreenPosition origin,
                           IndicatorSite ff1, IndicatorSite ff2, IndicatorSite ff3,
                           IndicatorSite ff4) {
    // digits[0] is FF4, the most significant bit; digits[3] is FF1.
    const std::array<IndicatorSite, FlipFlopCount> sites{ff1, ff2, ff3, ff4};
    for (std::size_t bit = 0; bit < sites.size(); ++bit) {
        const bool high = screen.readCharacter(sites[bit].row, sites[bit].column) == SteadyHigh;
        binaryText.digits[sites.size() - 1 - bit] = high ? '1' : '0';
    }
    const ValueTexts& texts = valueTexts(binaryText.value());

    screen.setPosition(origin.row, origin.column, false);
    screen.writeText(text(TextId::BinaryLabel));
    screen.writeText(binaryText.text());
    screen.setPosition(origin.row + 1, origin.column, false);
    screen.writeText(text(TextId::HexadecimalLabel));
    screen.writeText(texts.hexadecimal);
    screen.setPosition(origin.row + 2, origin.column, false);
    screen.writeText(text(TextId::DecimalLabel));
    screen.writeText(texts.decimal);
}

}  // namespace cascadix
