// The StepTable computed from the ripple rule, against its 63 rows written
// out by hand: a slip in the rule shows up as a row that differs.
#include "counter/step_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace cascadix {
namespace {

// Clock, FF1, FF2, FF3, FF4 for steps 0 to 62, written out.
// clang-format off
constexpr std::array<std::array<int, SignalCount>, StepCount> WrittenOutTable{{
    {6, 1, 4, 4, 4}, {0, 2, 4, 4, 4}, {1, 9, 4, 4, 4}, {5, 3, 8, 4, 4},  //  0- 3
    {6, 6, 1, 4, 4}, {0, 7, 2, 4, 4}, {1, 4, 9, 4, 4}, {5, 8, 9, 4, 4},  //  4- 7
    {6, 1, 9, 4, 4}, {0, 2, 9, 4, 4}, {1, 9, 9, 4, 4}, {5, 3, 3, 8, 4},  //  8-11
    {6, 6, 6, 1, 4}, {0, 7, 7, 2, 4}, {1, 4, 4, 9, 4}, {5, 8, 4, 9, 4},  // 12-15
    {6, 1, 4, 9, 4}, {0, 2, 4, 9, 4}, {1, 9, 4, 9, 4}, {5, 3, 8, 9, 4},  // 16-19
    {6, 6, 1, 9, 4}, {0, 7, 2, 9, 4}, {1, 4, 9, 9, 4}, {5, 8, 9, 9, 4},  // 20-23
    {6, 1, 9, 9, 4}, {0, 2, 9, 9, 4}, {1, 9, 9, 9, 4}, {5, 3, 3, 3, 8},  // 24-27
    {6, 6, 6, 6, 1}, {0, 7, 7, 7, 2}, {1, 4, 4, 4, 9}, {5, 8, 4, 4, 9},  // 28-31
    {6, 1, 4, 4, 9}, {0, 2, 4, 4, 9}, {1, 9, 4, 4, 9}, {5, 3, 8, 4, 9},  // 32-35
    {6, 6, 1, 4, 9}, {0, 7, 2, 4, 9}, {1, 4, 9, 4, 9}, {5, 8, 9, 4, 9},  // 36-39
    {6, 1, 9, 4, 9}, {0, 2, 9, 4, 9}, {1, 9, 9, 4, 9}, {5, 3, 3, 8, 9},  // 40-43
    {6, 6, 6, 1, 9}, {0, 7, 7, 2, 9}, {1, 4, 4, 9, 9}, {5, 8, 4, 9, 9},  // 44-47
    {6, 1, 4, 9, 9}, {0, 2, 4, 9, 9}, {1, 9, 4, 9, 9}, {5, 3, 8, 9, 9},  // 48-51
    {6, 6, 1, 9, 9}, {0, 7, 2, 9, 9}, {1, 4, 9, 9, 9}, {5, 8, 9, 9, 9},  // 52-55
    {6, 1, 9, 9, 9}, {0, 2, 9, 9, 9}, {1, 9, 9, 9, 9}, {5, 3, 3, 3, 3},  // 56-59
    {6, 6, 6, 6, 6}, {0, 7, 7, 7, 7}, {1, 4, 4, 4, 4},                   // 60-62
}};
// clang-format on

TEST(StepTable, EveryRowMatchesTheWrittenOutTable) {
    for (std::size_t step = 0; step < WrittenOutTable.size(); ++step) {
        for (std::size_t signal = 0; signal < SignalCount; ++signal) {
            EXPECT_EQ(static_cast<int>(StepTable[step][signal]), WrittenOutTable[step][signal])
                << "step " << step << ", signal " << signal;
        }
    }
}

}  // namespace
}  // namespace cascadix
