// The counter's facts against the rules written out: the value the readout
// shows at each step, the steps where each flip-flop changes, and the texts
// of each value.
#include "counter/counter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace cascadix {
namespace {

// Steps first to last show value, as the counter's rules tabulate it.
TEST(Counter, TheValueOfEveryStepIncludingTheMomentaryOnes) {
    const struct {
        int first, last, value;
    } ranges[] = {
        {0, 1, 0},    {2, 4, 1},    {5, 5, 0},    {6, 9, 2},    {10, 12, 3},  {13, 13, 0},
        {14, 17, 4},  {18, 20, 5},  {21, 21, 4},  {22, 25, 6},  {26, 28, 7},  {29, 29, 0},
        {30, 33, 8},  {34, 36, 9},  {37, 37, 8},  {38, 41, 10}, {42, 44, 11}, {45, 45, 8},
        {46, 49, 12}, {50, 52, 13}, {53, 53, 12}, {54, 57, 14}, {58, 60, 15}, {61, 62, 0},
    };
    int covered = 0;
    for (const auto& r : ranges) {
        for (int step = r.first; step <= r.last; ++step, ++covered) {
            EXPECT_EQ(valueAt(step), r.value) << "step " << step;
        }
    }
    EXPECT_EQ(covered, StepCount);
}

// The clock falls at steps 1, 5, 9 ...; each flip-flop changes where the
// signal before it falls, and at step 61 all four fall together.
TEST(Counter, EachSignalChangesAtTheStepsTheRippleGivesIt) {
    const auto edges = [](Signal signal) {
        std::set<int> steps;
        for (int step = 0; step < StepCount; ++step) {
            const Level level = levelAt(signal, step);
            if (level == Level::Rising || level == Level::Falling) {
                steps.insert(step);
            }
        }
        return steps;
    };
    std::set<int> clock;
    std::set<int> ff1;
    for (int step = 1; step < StepCount; step += 4) {
        clock.insert(step);      // falling
        clock.insert(step + 2);  // rising
        ff1.insert(step);
    }
    clock.erase(63);
    EXPECT_EQ(edges(Signal::Clock), clock);
    EXPECT_EQ(edges(Signal::FF1), ff1);
    EXPECT_EQ(edges(Signal::FF2), (std::set<int>{5, 13, 21, 29, 37, 45, 53, 61}));
    EXPECT_EQ(edges(Signal::FF3), (std::set<int>{13, 29, 45, 61}));
    EXPECT_EQ(edges(Signal::FF4), (std::set<int>{29, 61}));
    for (const Signal signal : Signals) {
        EXPECT_EQ(levelAt(signal, 0), signal == Signal::Clock ? Level::High : Level::Low);
    }
    for (const Signal signal : FlipFlops) {
        EXPECT_EQ(levelAt(signal, 61), Level::Falling);
    }
}

TEST(Counter, TheTextsOfAValue) {
    const struct {
        int value;
        std::string binary, hexadecimal, decimal;
    } cases[] = {
        {0, "0000", "0", "0 "},  {6, "0110", "6", "6 "},  {9, "1001", "9", "9 "},
        {10, "1010", "A", "10"}, {12, "1100", "C", "12"}, {15, "1111", "F", "15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valueTexts(c.value).binary, c.binary);
        EXPECT_EQ(valueTexts(c.value).hexadecimal, c.hexadecimal);
        EXPECT_EQ(valueTexts(c.value).decimal, c.decimal);
        EXPECT_EQ(valueOfBinary(c.binary), c.value);
    }
    EXPECT_EQ(PulsesPerCount, 16);
    EXPECT_EQ(LastStep, 62);
}

}  // namespace
}  // namespace cascadix
