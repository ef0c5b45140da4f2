// The session as the front ends drive it: bytes in any chunks, whole keys,
// and the silence that turns a lone ESC into Esc, with the wake-up the
// session asks for.
#include "app/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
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

// What the front ends read besides the cells, through a run: the phase, the
// readout as numbers (as the golden screens of steps 10, 9 backward, 37 and
// 62 show it) and the beeps, each taken once.
TEST(Session, PhaseReadoutAndBeepsThroughARun) {
    using Phase = Session::Phase;
    using Readout = Session::Readout;
    struct Case {
        const char* what = "";
        PcKey key = PcKey::ordinary(0);
        int times = 0;
        Phase phase = Phase::Title;
        std::optional<Readout> readout;
        int beeps = 0;
    };
    const PcKey right = PcKey::extended(77);
    const PcKey left = PcKey::extended(75);
    const PcKey space = PcKey::ordinary(' ');
    const PcKey esc = PcKey::ordinary(27);
    const Case cases[] = {
        {"the title", space, 0, Phase::Title, std::nullopt, 0},
        {"any key: step 0", PcKey::ordinary('x'), 1, Phase::Main, Readout{0, 0}, 0},
        {"step 10", right, 10, Phase::Main, Readout{3, 3}, 0},
        {"step 9, backward", left, 1, Phase::Main, Readout{2, 3}, 0},
        {"step 37", space, 28, Phase::Main, Readout{8, 10}, 0},
        {"step 62", space, 25, Phase::Main, Readout{0, 16}, 0},
        {"two refused keys", PcKey::ordinary('q'), 2, Phase::Main, Readout{0, 16}, 2},
        {"Esc: the title", esc, 1, Phase::Title, std::nullopt, 0},
        {"Esc again: ended", esc, 1, Phase::Ended, std::nullopt, 0},
    };
    Session session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.times; ++i) {
            session.receiveKey(c.key);
        }
        EXPECT_EQ(session.phase(), c.phase);
        EXPECT_EQ(session.readout(), c.readout);
        EXPECT_EQ(session.takeBeeps(), c.beeps);
        EXPECT_EQ(session.takeBeeps(), 0) << "taken once";
    }
}

// While the screen is unseen, keys reach no screen: whole keys and decoded
// bytes alike are dropped, an Alt key that starts with ESC too; a lone Esc,
// once its silence has passed, leaves the program.  Seen again, keys act.
TEST(Session, KeysWhileTheScreenIsUnseenAreDroppedButEscLeaves) {
    Session session;
    session.receiveKey(PcKey::ordinary('x'));  // the main screen, step 0
    session.setScreenUnseen(true);
    session.receiveKey(PcKey::ordinary(' '));
    session.receiveKey(PcKey::extended(77));
    session.receiveBytes("q \x7f\x1b[C\x1b]");
    EXPECT_EQ(session.loop().stepIndex(), 0);
    EXPECT_EQ(session.takeBeeps(), 0);
    session.setScreenUnseen(false);
    session.receiveKey(PcKey::ordinary(' '));
    EXPECT_EQ(session.loop().stepIndex(), 1) << "seen again, keys act";
    session.setScreenUnseen(true);
    session.receiveBytes("\x1b");
    EXPECT_FALSE(session.ended()) << "ESC alone is not Esc yet";
    session.elapse(KeyDecoder::EscapeDelay);
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.phase(), Session::Phase::Ended);
    EXPECT_EQ(session.readout(), std::nullopt);

    // A whole Esc, as the Windows console gives it, leaves from the counter
    // screen too, where a seen Esc goes back to the title.
    Session console;
    console.receiveKey(PcKey::ordinary('x'));
    console.setScreenUnseen(true);
    console.receiveKey(keys::Esc);
    EXPECT_TRUE(console.ended());
}

}  // namespace
}  // namespace cascadix
