// Scenario tests: the real ProgramLoop over an in-memory screen, driven by a
// script of keys.  Each wait for a key records what is on show at that moment.
#include "app/program_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screen/cp437.h"
#include "support/key_bytes.h"
#include "support/screen_dump.h"

namespace cascadix {
namespace {

using namespace testing::pc;

using Keys = std::vector<PcKey>;

Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Keys times(int n, PcKey key) {
    return Keys(static_cast<std::size_t>(n), key);
}

// The clock count's part of row 15, columns 2 to 14, without trailing blanks.
std::string clockCountText(const TextScreen& screen) {
    std::string text;
    for (int c = 2; c <= 14; ++c) {
        text += glyphUtf8(screen.readCharacter(15, c));
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// What the screen shows while the loop waits for a key.
struct Shown {
    bool title;  // the cursor is visible exactly while the title screen waits
    int step, tick, clock;
    long beeps;
    std::string row15;
};

struct LoopRun {
    std::vector<Shown> shown;  // one entry per wait, the last after every key
    int exitStatus;            // -1 when the script ran out first
    TextScreen screen;
};

// The loop fed one key at a time; what is on show is recorded whenever it
// waits for the next key.
LoopRun runScript(const Keys& keys) {
    LoopRun run{{}, -1, {}};
    Keyboard keyboard;
    ProgramLoop loop(run.screen, keyboard);
    const auto record = [&] {
        run.shown.push_back({run.screen.cursorVisible(), loop.stepIndex(), loop.tickCount(),
                             loop.clockCount(), run.screen.beepCount(),
                             clockCountText(run.screen)});
    };
    record();
    for (const PcKey key : keys) {
        keyboard.press(key);
        loop.handleKeys();
        if (loop.ended()) {
            run.exitStatus = 0;
            break;
        }
        record();
    }
    return run;
}

struct Scenario {
    const char* name;
    Keys keys;
    int step, tick, clock;
    long beeps;
    const char* row15;
};

// The net effect of each command, and the edge cases of the count.
TEST(ProgramLoop, ScenariosEndOnTheExpectedStepAndCount) {
    const Scenario scenarios[] = {
        {"enter main phase", {AnyKey}, 0, 4, 0, 0, "Clock  : 0"},
        {"proceed within a pass", Keys{AnyKey} + times(5, Space), 5, 9, 2, 0, "Clock  : 2"},
        {"right arrow proceeds", Keys{AnyKey} + times(5, Right), 5, 9, 2, 0, "Clock  : 2"},
        {"step 61 shows 16", Keys{AnyKey} + times(61, Space), 61, 65, 16, 0, "Clock  : 16"},
        {"proceed at step 62 resets the count", Keys{AnyKey} + times(63, Space), 1, 5, 1, 1,
         "Clock  : 1"},
        {"backup within a pass", Keys{AnyKey} + times(5, Space) + Keys{Backspace}, 4, 8, 1, 0,
         "Clock  : 1"},
        {"left arrow backs up", Keys{AnyKey} + times(5, Space) + Keys{Left}, 4, 8, 1, 0,
         "Clock  : 1"},
        {"backup at step 1 returns to the start", Keys{AnyKey, Space, Backspace}, 0, 4, 0, 0,
         "Clock  : 0"},
        {"backup at step 0 lags one tick", Keys{AnyKey, Backspace}, 0, 3, 0, 0, "Clock  : 0"},
        {"two backups at step 0", Keys{AnyKey} + times(2, Backspace), 0, 2, 0, 0, "Clock  : 0"},
        {"fourth backup at step 0 resets", Keys{AnyKey} + times(4, Backspace), 1, 5, 1, 1,
         "Clock  : 1"},
        {"lag of one: step 62 shows 16", Keys{AnyKey, Backspace} + times(62, Space), 62, 65, 16, 0,
         "Clock  : 16"},
        {"lag of one: proceed at 62 starts a new pass", Keys{AnyKey, Backspace} + times(63, Space),
         0, 66, 16, 0, "Clock  : 16"},
        {"lag of one: then the reset", Keys{AnyKey, Backspace} + times(64, Space), 1, 5, 1, 1,
         "Clock  : 1"},
        {"lag of two: step 62 shows 15", Keys{AnyKey} + times(2, Backspace) + times(62, Space), 62,
         64, 15, 0, "Clock  : 15"},
        {"lag of two: step 1 of the next pass shows 16",
         Keys{AnyKey} + times(2, Backspace) + times(64, Space), 1, 66, 16, 0, "Clock  : 16"},
        {"lag of two: then the reset shows step 1 again",
         Keys{AnyKey} + times(2, Backspace) + times(65, Space), 1, 5, 1, 1, "Clock  : 1"},
        {"backup after the wrap", Keys{AnyKey} + times(63, Space) + Keys{Backspace}, 0, 4, 0, 1,
         "Clock  : 0"},
        {"second backup after the wrap lags", Keys{AnyKey} + times(63, Space) + times(2, Backspace),
         0, 3, 0, 1, "Clock  : 0"},
        {"10 drops to 9 without a stray digit", Keys{AnyKey} + times(37, Space) + Keys{Backspace},
         36, 40, 9, 0, "Clock  : 9"},
        {"backup from step 2 is the inverse of proceed",
         Keys{AnyKey} + times(2, Space) + Keys{Left}, 1, 5, 1, 0, "Clock  : 1"},
        {"rejected keys beep and change nothing",
         Keys{AnyKey} + times(3, Space) +
             Keys{PcKey::ordinary('a'), PcKey::ordinary('\r'), PcKey::ordinary('\t'),
                  PcKey::ordinary(3), PcKey::extended(72), PcKey::extended(59)},
         3, 7, 1, 6, "Clock  : 1"},
        {"esc returns to a fresh main phase", Keys{AnyKey} + times(9, Space) + Keys{Esc, Right}, 0,
         4, 0, 0, "Clock  : 0"},
        {"ctrl+c at the title enters the main phase", Keys{PcKey::ordinary(3)}, 0, 4, 0, 0,
         "Clock  : 0"},
        {"arrow at the title enters without a beep", Keys{Left}, 0, 4, 0, 0, "Clock  : 0"},
    };
    for (const Scenario& s : scenarios) {
        const LoopRun run = runScript(s.keys);
        ASSERT_FALSE(run.shown.empty()) << s.name;
        const Shown& last = run.shown.back();
        EXPECT_FALSE(last.title) << s.name;
        EXPECT_EQ(last.step, s.step) << s.name;
        EXPECT_EQ(last.tick, s.tick) << s.name;
        EXPECT_EQ(last.clock, s.clock) << s.name;
        EXPECT_EQ(last.beeps, s.beeps) << s.name;
        EXPECT_EQ(last.row15, s.row15) << s.name;
    }
}

// From the start, step s shows the count floor((s + 3) / 4), and clockCount is
// always floor((tickCount - 1) / 4).
TEST(ProgramLoop, NormalRunShowsTheCountOfEachStep) {
    const LoopRun run = runScript(Keys{AnyKey} + times(62, Space));
    ASSERT_EQ(run.shown.size(), 64u);  // the title, then steps 0 to 62
    for (int s = 0; s <= 62; ++s) {
        const Shown& shown = run.shown[static_cast<std::size_t>(s) + 1];
        EXPECT_EQ(shown.step, s);
        EXPECT_EQ(shown.tick, s + 4);
        EXPECT_EQ(shown.clock, (s + 3) / 4) << "step " << s;
        EXPECT_EQ(shown.row15, "Clock  : " + std::to_string((s + 3) / 4));
        EXPECT_EQ(shown.beeps, 0);
    }
}

TEST(ProgramLoop, CountStaysInRangeOnLongMixedWalks) {
    Keys keys{AnyKey};
    unsigned seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        keys.push_back((seed >> 16) % 3 == 0 ? Backspace : Space);
    }
    for (const Shown& shown : runScript(keys).shown) {
        if (shown.title) {
            continue;
        }
        ASSERT_GE(shown.step, 0);
        ASSERT_LE(shown.step, 62);
        ASSERT_GE(shown.clock, 0);
        ASSERT_LE(shown.clock, 16);
        ASSERT_GE(shown.tick, 1);
        ASSERT_LE(shown.tick, 66);
        ASSERT_EQ(shown.clock, (shown.tick - 1) / 4);
    }
}

TEST(ProgramLoop, RejectedKeyLeavesEveryCellAsItWas) {
    // Stop after the rejected key to compare with the screen before it.
    const Keys walk = Keys{AnyKey} + times(7, Space);
    const LoopRun before = runScript(walk);
    const LoopRun after = runScript(walk + Keys{PcKey::ordinary('q')});
    EXPECT_EQ(after.screen.cells(), before.screen.cells());
    EXPECT_EQ(after.shown.back().beeps, before.shown.back().beeps + 1);
}

TEST(ProgramLoop, EscAtTheTitleEndsWithAClearedScreen) {
    for (const Keys& keys : {Keys{Esc}, Keys{AnyKey} + times(20, Space) + Keys{Esc, Esc}}) {
        const LoopRun run = runScript(keys);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.screen.attribute(), Normal);
        EXPECT_EQ(run.screen.position(), (ScreenPosition{1, 1}));
        for (const Cell& cell : run.screen.cells()) {
            ASSERT_EQ(cell, (Cell{' ', Normal}));
        }
    }
}

// Keys that come together (typed ahead, or a paste): once Esc has ended the
// program at the title, the keys after it are not read.
TEST(ProgramLoop, KeysAfterTheEndingEscAreNotRead) {
    TextScreen screen;
    Keyboard keyboard;
    ProgramLoop loop(screen, keyboard);
    for (const PcKey key : {Esc, Esc, Space}) {
        keyboard.press(key);
    }
    loop.handleKeys();
    EXPECT_TRUE(loop.ended());
    for (const Cell& cell : screen.cells()) {
        ASSERT_EQ(cell, (Cell{' ', Normal}));
    }
    EXPECT_EQ(keyboard.pollKey(), std::optional<PcKey>(Esc)) << "the next key is still there";
}

TEST(ProgramLoop, TitleWaitsWithTheCursorShownAndConsumesItsKeySilently) {
    const LoopRun run = runScript(Keys{Right, Esc});
    ASSERT_EQ(run.shown.size(), 3u);  // title, step 0, title again
    EXPECT_TRUE(run.shown[0].title);
    EXPECT_FALSE(run.shown[1].title);
    EXPECT_TRUE(run.shown[2].title);
    EXPECT_EQ(run.shown[1].beeps, 0);
    EXPECT_EQ(run.screen.cursorPosition(), (ScreenPosition{25, 67}));
}

// Only Esc ends the program at the title; the extended key 0 27 (Alt+[) is
// any other key and enters the main screen.
TEST(ProgramLoop, OnlyALoneEscLeavesTheTitle) {
    const struct {
        PcKey key;
        bool ends;
    } cases[] = {
        {Esc, true},
        {PcKey::extended(27), false},
        {Left, false},
        {AnyKey, false},
    };
    for (const auto& c : cases) {
        const LoopRun run = runScript(Keys{c.key});
        SCOPED_TRACE(::testing::PrintToString(c.key));
        EXPECT_EQ(run.exitStatus, c.ends ? 0 : -1);
        if (!c.ends) {
            ASSERT_EQ(run.shown.size(), 2u);
            EXPECT_FALSE(run.shown[1].title);
            EXPECT_EQ(run.shown[1].step, 0);
            EXPECT_EQ(run.shown[1].beeps, 0);
        }
    }
}

TEST(KeyCommand, OnlyTheFiveKeysGiveCommands) {
    EXPECT_EQ(commandForKey(Esc), KeyCommand::StopCount);
    EXPECT_EQ(commandForKey(Space), KeyCommand::Proceed);
    EXPECT_EQ(commandForKey(Right), KeyCommand::Proceed);
    EXPECT_EQ(commandForKey(Backspace), KeyCommand::Backup);
    EXPECT_EQ(commandForKey(Left), KeyCommand::Backup);
    // Same byte as a key code, other kind of key: not a command.
    for (const PcKey key :
         {PcKey::ordinary('M'), PcKey::ordinary('K'), PcKey::extended(32), PcKey::extended(27),
          PcKey::extended(8), PcKey::ordinary(0x7f), PcKey::extended(72), PcKey::extended(3)}) {
        EXPECT_FALSE(commandForKey(key).has_value());
    }
}

}  // namespace
}  // namespace cascadix

namespace cascadix {
namespace {

// Whole screens as the loop leaves them, against golden files: the main screen
// at step 0, at step 1, at step 10 (the README's picture, and the real-terminal
// test's), at step 9 and at step 0 reached backward from 10 (the columns left
// behind in reverse video), and at step 62 with the whole diagram revealed.
TEST(ProgramLoop, MainScreensMatchTheirGoldenFiles) {
    struct Case {
        const char* golden;
        Keys keys;
    };
    const Case cases[] = {
        {"main_screen_step0.txt", {AnyKey}},
        {"main_screen_step1.txt", Keys{AnyKey, Space}},
        {"main_screen_step10.txt", Keys{AnyKey} + times(10, Space)},
        {"main_screen_step9_back.txt", Keys{AnyKey} + times(10, Space) + Keys{Backspace}},
        {"main_screen_step0_back.txt", Keys{AnyKey} + times(10, Space) + times(10, Backspace)},
        {"main_screen_step62.txt", Keys{AnyKey} + times(62, Space)},
    };
    for (const Case& c : cases) {
        const LoopRun run = runScript(c.keys);
        EXPECT_EQ(screen_dump::compareWithGolden(
                      run.screen, std::filesystem::path(CASCADIX_GOLDEN_DIR) / c.golden),
                  "")
            << c.golden;
    }
}

}  // namespace
}  // namespace cascadix
