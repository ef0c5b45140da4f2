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

// The model is compared eight cells at a time before cell by cell: runs
// that cross from one group of eight into the next, that end or start on
// the edge of one, that fill one, and changes that leave one alone between
// them, on a row and after it too.
TEST(ShownScreen, RunsAcrossAndBesideGroupsOfCellsAreWhole) {
    const struct {
        std::vector<int> columns;  // written with 'x'
        std::vector<ChangedRun> runs;
    } cases[] = {
        {{6, 7, 8, 9, 10, 11}, {{4, 6, 11}}},
        {{8}, {{4, 8, 8}}},
        {{9}, {{4, 9, 9}}},
        {{9, 10, 11, 12, 13, 14, 15, 16}, {{4, 9, 16}}},
        {{8, 17}, {{4, 8, 8}, {4, 17, 17}}},
        {{1, 80}, {{4, 1, 1}, {4, 80, 80}}},
        {{72, 73, 74}, {{4, 72, 74}}},
    };
    for (const auto& [columns, expected] : cases) {
        TextScreen screen;
        ShownScreen shown;
        runs(shown, screen);
        screen.setPosition(5, 3, false);
        screen.writeText("y");  // a row after it changes too
        for (const int column : columns) {
            screen.setPosition(4, column, false);
            screen.writeText("x");
        }
        std::vector<ChangedRun> wanted = expected;
        wanted.push_back({5, 3, 3});
        EXPECT_EQ(runs(shown, screen), wanted) << "from column " << columns.front();
        EXPECT_TRUE(runs(shown, screen).empty());
    }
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
