// The hand-back stack: undone newest first, each step once whoever runs it,
// a partial unwind for a suspend, and a setup pushed again after it.
#include "frontends/common/hand_back.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace cascadix {
namespace {

std::string gLog;
void undoA() noexcept {
    gLog += 'a';
}
void undoB() noexcept {
    gLog += 'b';
}
void undoC() noexcept {
    gLog += 'c';
}

TEST(HandBack, UndoesNewestFirstAndEachStepOnce) {
    gLog.clear();
    HandBack handBack;
    handBack.push(undoA);
    handBack.push(undoB);
    handBack.push(undoC);
    handBack.run();
    EXPECT_EQ(gLog, "cba");
    handBack.run();  // a second way out, say the exit hook after a signal
    EXPECT_EQ(gLog, "cba");
    EXPECT_EQ(handBack.depth(), 0u);
}

TEST(HandBack, UnwindsPartlyForASuspendAndTakesTheStepsAgain) {
    gLog.clear();
    HandBack handBack;
    handBack.push(undoA);  // handlers
    handBack.push(undoB);  // raw mode
    handBack.push(undoC);  // screen
    handBack.unwindTo(1);
    EXPECT_EQ(gLog, "cb");
    EXPECT_EQ(handBack.depth(), 1u);
    handBack.push(undoB);
    handBack.push(undoC);
    handBack.run();
    EXPECT_EQ(gLog, "cbcba");
}

// A step that runs the hand-back itself (a signal arriving during it) does
// not run again, and the rest still runs in order.
HandBack gNested;
void undoReentering() noexcept {
    gLog += 'r';
    gNested.run();
}

TEST(HandBack, AStepInterruptedByAnotherHandBackIsNotRunTwice) {
    gLog.clear();
    gNested.push(undoA);
    gNested.push(undoReentering);
    gNested.push(undoC);
    gNested.run();
    EXPECT_EQ(gLog, "cra");
}

// A setup with more steps than there is room for is a programming error:
// rather than let a step go that would never be undone, it hands back what
// it has and aborts.
void undoAndSay() noexcept {
    std::fputs("handed back\n", stderr);
}

TEST(HandBackDeathTest, AStepBeyondTheCapacityAbortsAfterHandingBack) {
    HandBack full;
    for (std::size_t i = 0; i < HandBack::Capacity - 1; ++i) {
        full.push(undoA);
    }
    full.push(undoAndSay);
    EXPECT_EQ(full.depth(), HandBack::Capacity);
    EXPECT_DEATH(full.push(undoA), "handed back");
}

}  // namespace
}  // namespace cascadix
