// The rule model against the golden screens it does not start from, and the
// golden files read back whole.
#include "support/rule_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_bytes.h"
#include "support/screen_dump.h"

namespace cascadix {
namespace {

using testing::RuleModel;
namespace pc = testing::pc;

TEST(ScreenDump, GoldenFilesReadBackToTheSameDump) {
    for (const char* name :
         {"title_screen.txt", "main_screen_step0.txt", "main_screen_step62.txt"}) {
        const auto text = screen_dump::readTextFile(std::string(CASCADIX_GOLDEN_DIR) + "/" + name);
        ASSERT_TRUE(text) << name;
        const auto screen = screen_dump::parseScreen(*text);
        ASSERT_TRUE(screen) << name;
        EXPECT_EQ(screen_dump::describeDifferences(*text, screen_dump::dumpScreen(*screen)), "")
            << name;
    }
    EXPECT_FALSE(screen_dump::parseScreen("CASCADIX screen: 25 rows of 80 cells\n"));
}

TEST(RuleModel, WalkToStep62GivesTheGoldenScreen) {
    RuleModel model;
    model.press(pc::AnyKey);
    model.press(std::vector<PcKey>(62, pc::Space));
    EXPECT_EQ(model.step(), 62);
    EXPECT_EQ(model.clockCount(), 16);
    EXPECT_EQ(screen_dump::compareWithGolden(
                  model.screen(), std::string(CASCADIX_GOLDEN_DIR) + "/main_screen_step62.txt"),
              "");
}

TEST(RuleModel, FollowsTheCountAndItsResetKeyByKey) {
    const PcKey x = pc::AnyKey;
    const PcKey back = pc::Backspace;
    const PcKey space = pc::Space;
    const struct {
        std::vector<PcKey> keys;
        int step, count;
        long beeps;
    } cases[] = {
        {{x}, 0, 0, 0},
        {{x, back}, 0, 0, 0},                         // a lag of one tick
        {{x, back, back, back, back}, 1, 1, 1},       // the fourth makes the count reset
        {{x, space, PcKey::ordinary('q')}, 1, 1, 1},  // not a command: a beep
        {{x, PcKey::ordinary(27), PcKey::ordinary('y'), space}, 1, 1, 0},  // a fresh main screen
    };
    for (const auto& c : cases) {
        RuleModel model;
        model.press(c.keys);
        EXPECT_EQ(model.step(), c.step);
        EXPECT_EQ(model.clockCount(), c.count);
        EXPECT_EQ(model.beeps(), c.beeps);
    }
}

}  // namespace
}  // namespace cascadix
