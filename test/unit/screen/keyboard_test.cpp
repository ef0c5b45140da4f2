// The keyboard's queue: keys come out as they went in, one at a time, and a
// poll with none waiting gives nothing at once.
#include "screen/keyboard.h"

#include <gtest/gtest.h>

#include <optional>

namespace cascadix {
namespace {

TEST(Keyboard, PollKeyReturnsKeysInOrderThenNothing) {
    Keyboard keyboard;
    EXPECT_EQ(keyboard.pollKey(), std::nullopt);
    keyboard.press(PcKey::extended(0x4d));  // Right
    keyboard.press(PcKey::ordinary(3));     // Ctrl+C, an ordinary key
    EXPECT_EQ(keyboard.pollKey(), PcKey::extended(0x4d));
    EXPECT_EQ(keyboard.pollKey(), PcKey::ordinary(3));
    EXPECT_EQ(keyboard.pollKey(), std::nullopt);
}

}  // namespace
}  // namespace cascadix
