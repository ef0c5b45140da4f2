// The counter value in binary, hexadecimal and decimal, read back from the
// flip-flop pictures on the screen, so that transient ripple values show too.
#pragma once

#include <array>
#include <string_view>

#include "counter/counter.h"
#include "drawing/main_screen.h"
#include "screen/text_screen.h"

namespace cascadix {

// The readout's four binary digits, most significant (FF4) first.  It keeps
// the last value shown for the life of the program.
struct BinaryText {
    std::array<char, FlipFlopCount> digits{'0', '0', '0', '0'};
    std::string_view text() const { return {digits.data(), digits.size()}; }
    // The value the digits stand for, 0 to 15.
    int value() const { return valueOfBinary(text()); }
};

// Reads the top-left cell of each flip-flop picture and writes "Binary : ",
// "Hexadec: " and "Decimal: " lines from `origin`, in the current attribute.
void refreshCounterReadout(TextScreen& screen, BinaryText& binaryText, ScreenPosition origin,
                           IndicatorSite ff1, IndicatorSite ff2, IndicatorSite ff3,
                           IndicatorSite ff4);

}  // namespace cascadix
