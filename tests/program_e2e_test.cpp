// The real program on a pseudo-terminal: the title screen, the main screen,
// walks through the steps forward and backward with the count reset, and the
// reveal of the timing diagram, each compared cell by cell with the screen
// model that the program loop draws in process for the same keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "in_memory_run.h"
#include "key_bytes.h"
#include "pty_session.h"
#include "screen_match.h"

namespace cascadix {
namespace {

using namespace testing;
using namespace std::string_literals;

// Keys as the program loop sees them after decoding.
const std::string ProceedCode = " ";
const std::string BackupCode = "\x08";

TEST(ProgramOnTerminal, TitleThenMainScreenEveryCellAndAttribute) {
    PtySession session(CASCADIX_PROGRAM);
    ASSERT_EQ(awaitModel(session, modelAfter({})), "");
    EXPECT_TRUE(session.screen().cursorVisible());
    EXPECT_EQ(session.screen().cursorRow(), 25);
    EXPECT_EQ(session.screen().cursorColumn(), 67);

    session.send(key::Right.sent);  // any key but Esc enters the main phase
    ASSERT_EQ(awaitModel(session, modelAfter({"\0\x4d"s})), "");
    EXPECT_FALSE(session.screen().cursorVisible());
    EXPECT_EQ(session.screen().bells(), 0);
    // The hidden traces show nothing: row 1 has only the cursor's column.
    EXPECT_EQ(session.screen().rowText(1), "          ─");

    session.send(key::Esc.sent);
    ASSERT_EQ(awaitModel(session, modelAfter({"x", key::Esc.code})), "");
    session.send(key::Esc.sent);
    EXPECT_EQ(leftAsFound(session), "");
}

// Walks all 63 steps one key at a time, into the count reset with its beep;
// the diagram is revealed column by column and hidden again by the reset.
TEST(ProgramOnTerminal, ForwardWalkRevealsTheDiagramAndResetsTheCount) {
    PtySession session(CASCADIX_PROGRAM);
    ASSERT_EQ(awaitModel(session, modelAfter({})), "");  // typed keys reach raw mode only
    Keys keys{"x"};
    session.send("x");
    ASSERT_EQ(awaitModel(session, modelAfter(keys)), "");
    for (int step = 1; step <= 63; ++step) {
        session.send(step % 2 ? key::Space.sent : key::Right.sent);
        keys.push_back(ProceedCode);
        ASSERT_EQ(awaitModel(session, modelAfter(keys)), "") << "after " << step << " steps";
        if (step == 30) {
            // Columns 42 to 73 still hold the traces in the model, and the
            // terminal shows none of them.
            const TextScreen model = modelAfter(keys);
            int tracesHeld = 0;
            for (int r = 1; r <= 10; ++r) {
                for (int c = 42; c <= 73; ++c) {
                    EXPECT_EQ(session.screen().cell(r, c).text, " ") << r << "," << c;
                    tracesHeld += model.readCharacter(r, c) != ' ';
                }
            }
            EXPECT_GT(tracesHeld, 100);
        }
    }
    EXPECT_EQ(session.screen().bells(), 1);
    // After the reset, step 1: only columns 11 and 12 of the diagram show.
    EXPECT_EQ(session.screen().rowText(1), "          ─┐");
    EXPECT_EQ(session.screen().rowText(15).substr(0, 12), " Clock  : 1 ");
}

// Back from step 62 to step 0 with Backspace sent as DEL and as BS in turn,
// then once more at step 0, which starts a lag.
TEST(ProgramOnTerminal, BackwardWalkWithBothBackspaceBytes) {
    PtySession session(CASCADIX_PROGRAM);
    ASSERT_EQ(awaitModel(session, modelAfter({})), "");
    Keys keys{"x"};
    std::string burst = "x";
    for (int i = 0; i < 62; ++i) {
        burst += key::Space.sent;
        keys.push_back(ProceedCode);
    }
    session.send(burst);
    ASSERT_EQ(awaitModel(session, modelAfter(keys)), "");
    for (int step = 61; step >= -1; --step) {
        session.send(step % 2 ? key::BackspaceAsDel.sent : key::BackspaceAsBs.sent);
        keys.push_back(BackupCode);
        ASSERT_EQ(awaitModel(session, modelAfter(keys)), "") << "back to step " << step;
    }
    EXPECT_EQ(session.screen().bells(), 0);
    session.send("q");  // not a command: one beep, nothing else
    ASSERT_TRUE(session.waitFor([](const EmulatedTerminal& t) { return t.bells() == 1; }));
    keys.push_back("q");
    EXPECT_EQ(awaitModel(session, modelAfter(keys)), "");
}

}  // namespace
}  // namespace cascadix
