// The changed runs of a frame: none for an unchanged screen, every row whole
// while nothing is known, the runs of cells whose shown form differs, and a
// Hidden character shown as the blank it stands for.
#include "display/shown_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace cascadix {
namespace {

std::vector<ChangedRun> runs(ShownScreen& shown, const TextScreen& screen) {
    const auto span = shown.update(screen);
    return {span.begin(), span.end()};
}

TEST(ShownScreen, UnknownDisplayChangesEveryRowWholeThenNothing) {
    TextScreen screen;
    ShownScreen shown;
    const std::vector<ChangedRun> first = runs(shown, screen);
    ASSERT_EQ(first.size(), 25u);
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(first[r - 1], (ChangedRun{r, 1, 80}));
    }
    EXPECT_TRUE(runs(shown, screen).empty());
    shown.invalidate();
    EXPECT_EQ(runs(shown, screen).size(), 25u);
}

TEST(ShownScreen, RunsAreTheCellsThatChangedRowByRow) {
    TextScreen screen;
    ShownScreen shown;
    runs(shown, screen);
    screen.setPosition(3, 5, false);
    screen.writeText("ab d");  // column 7 stays a blank: two runs
    screen.setPosition(1, 80, false);
    screen.writeText("x");
    screen.setPosition(25, 1, false);
    screen.setAttribute(Reverse);
    screen.writeText(" ");  // same character, other attribute
    EXPECT_EQ(runs(shown, screen),
              (std::vector<ChangedRun>{{1, 80, 80}, {3, 5, 6}, {3, 8, 8}, {25, 1, 1}}));
    EXPECT_EQ(shown.at(3, 5), (ShownCell{'a', Normal}));
    EXPECT_EQ(shown.at(25, 1), (ShownCell{' ', Reverse}));
}

// After an erase, what the model showed before is gone: every cell that is
// not the blank changes, on rows the model left alone and beside its changes.
TEST(ShownScreen, AfterAnEraseEveryCellThatIsNotTheBlankChanges) {
    TextScreen screen;
    ShownScreen shown;
    screen.setPosition(3, 5, false);
    screen.writeText("ab");
    screen.setPosition(9, 1, false);
    screen.writeText("c");
    runs(shown, screen);
    shown.fill({' ', Normal});
    screen.setPosition(3, 20, false);
    screen.writeText("z");
    EXPECT_EQ(runs(shown, screen), (std::vector<ChangedRun>{{3, 5, 6}, {3, 20, 20}, {9, 1, 1}}));
    EXPECT_TRUE(runs(shown, screen).empty());
}

TEST(ShownScreen, HiddenTextIsABlankInTheVisiblePenOfItsBackground) {
    EXPECT_EQ(shownForm({191, Hidden}), (ShownCell{' ', Normal}));
    EXPECT_EQ(shownForm({'x', {7, 7}}), (ShownCell{' ', Reverse}));
    EXPECT_EQ(shownForm({191, Reverse}), (ShownCell{191, Reverse}));

    TextScreen screen;
    ShownScreen shown;
    runs(shown, screen);
    screen.setPosition(2, 2, false);
    screen.setAttribute(Hidden);
    screen.writeText("┐");  // over a blank in Normal: nothing to show
    EXPECT_TRUE(runs(shown, screen).empty());
}

}  // namespace
}  // namespace cascadix
