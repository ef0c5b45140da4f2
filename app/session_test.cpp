// The session as the front ends drive it: bytes in any chunks, whole keys,
// and the silence that turns a lone ESC into Esc, with the wake-up the
// session asks for.
#include "session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <type_traits>

namespace cascadix {
namespace {

using namespace std::chrono_literals;

TEST(Session, StartsOnTheTitleScreenWaitingWithoutAWakeUp) {
    Session session;
    EXPECT_FALSE(session.ended());
    EXPECT_TRUE(session.screen().cursorVisible()) << "the title waits with the cursor shown";
    EXPECT_EQ(session.untilWake(), std::nullopt);
}

TEST(Session, ArrowSplitAcrossReadsIsOneKey) {
    Session session;
    session.receiveBytes("x");  // into the main screen, step 0
    session.receiveBytes("\x1b");
    EXPECT_EQ(session.untilWake(), KeyDecoder::EscapeDelay);
    session.receiveBytes("[");
    session.receiveBytes("C");
    EXPECT_EQ(session.untilWake(), std::nullopt);
    EXPECT_EQ(session.loop().stepIndex(), 1);
    EXPECT_EQ(session.screen().beepCount(), 0);
}

TEST(Session, LoneEscWaitsForItsSilence) {
    Session session;
    session.receiveBytes("x \x1b");  // main screen, one step, then ESC
    EXPECT_EQ(session.loop().stepIndex(), 1) << "ESC alone is not Esc yet";
    session.elapse(10ms);
    ASSERT_TRUE(session.untilWake().has_value());
    EXPECT_EQ(*session.untilWake(), KeyDecoder::EscapeDelay - 10ms);
    EXPECT_FALSE(session.screen().cursorVisible()) << "still on the main screen";
    session.elapse(*session.untilWake());
    EXPECT_EQ(session.untilWake(), std::nullopt);
    EXPECT_TRUE(session.screen().cursorVisible()) << "back at the title";
    session.receiveBytes("\x1b");
    session.elapse(KeyDecoder::EscapeDelay);
    EXPECT_TRUE(session.ended());
}

// A whole key is a PcKey, never bytes: a key as a string literal, "\0\x4d"
// for Right, would stop at its NUL and silently be no key at all.
template <typename Key>
constexpr bool TakesKey = requires(Session& session, Key key) {
    session.receiveKey(key);
};
static_assert(TakesKey<PcKey>);
static_assert(!TakesKey<const char*> && !TakesKey<std::string_view> && !TakesKey<std::string>);
static_assert(!std::is_convertible_v<const char*, PcKey>);
template <typename Bytes>
constexpr bool ParsesBytes = requires(Bytes bytes) {
    PcKey::fromBytes(bytes);
};
static_assert(ParsesBytes<std::string> && !ParsesBytes<const char*>);

TEST(Session, WholeKeysNeedNoDelayAndKeysAfterTheEndAreIgnored) {
    Session session;
    session.receiveKey(PcKey::extended(77));  // Right: into the main screen
    session.receiveKey(PcKey::ordinary(32));  // Space: step 1
    EXPECT_EQ(session.loop().stepIndex(), 1);
    session.receiveKey(PcKey::extended(75));  // Left
    EXPECT_EQ(session.loop().stepIndex(), 0);
    EXPECT_EQ(session.loop().tickCount(), 4);
    session.receiveKey(PcKey::ordinary(27));  // to the title
    session.receiveKey(PcKey::ordinary(27));  // and out
    EXPECT_TRUE(session.ended());
    session.receiveKey(PcKey::ordinary(32));
    session.receiveBytes("x");
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.screen().position(), (ScreenPosition{1, 1}));
    for (const Cell& cell : session.screen().cells()) {
        ASSERT_EQ(cell, (Cell{' ', Normal}));
    }
}

}  // namespace
}  // namespace cascadix
