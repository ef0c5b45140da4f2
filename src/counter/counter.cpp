// Checks, at compile time, of the counter's tables against the rules they
// stand for.
#include "counter/counter.h"

#include <cstddef>

namespace cascadix {
namespace {

// The value table's rows are in value order, each text of its width.
constexpr bool valueRowsAreInOrder() {
    for (std::size_t value = 0; value < ValueTable.size(); ++value) {
        const ValueTexts& row = ValueTable[value];
        if (row.binary.size() != FlipFlopCount || row.hexadecimal.size() != 1 ||
            row.decimal.size() != 2 || valueOfBinary(row.binary) != static_cast<int>(value)) {
            return false;
        }
    }
    return true;
}
static_assert(valueRowsAreInOrder());

// Step 0 shows the clock high and every flip-flop low; the first falling edge
// is at step 1, where FF1 rises; at step 61 all four fall together.
static_assert(levelAt(Signal::Clock, 0) == Level::High && levelAt(Signal::FF1, 1) == Level::Rising);
static_assert(levelAt(Signal::FF4, 61) == Level::Falling && valueAt(61) == 0);
static_assert(valueAt(60) == ValueCount - 1);

}  // namespace
}  // namespace cascadix
