// Predict mode and the start step through the session, as a front end drives
// it: the line on row 24 after each key, the step, the beeps; and the start
// step against the screens that stepping there from the title shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_options.h"
#include "app/session.h"
#include "display/screen_export.h"
#include "screen/cp437.h"
#include "screen/pc_key.h"

namespace cascadix {
namespace {

// Row 24 from column 12, without its trailing blanks.
std::string predictionRow(const Session& session) {
    // Built from UTF-8 glyphs, so that it compares directly with the string literals in the tests.
    std::string row;
    for (int column = 12; column <= TextScreen::Columns; ++column) {
        row += glyphUtf8(session.screen().readCharacter(24, column));
    }
    // Cells without text read as blanks; trimming them makes a row with no prediction line an
    // empty string.
    while (!row.empty() && row.back() == ' ') {
        row.pop_back();
    }
    return row;
}

// One entry of a key script. Step and beeps are totals after the key, not changes, so inserting an
// entry may alter those that follow.
struct Press {
    PcKey key;
    int step;          // shown after it
    long beeps;        // in all, after it
    std::string line;  // row 24 from column 12
};

// The keys go to one session in order and each result depends on the keys before it. The checks do
// not stop at a failure, so after a wrong step look at the first key reported, counted from 0.
void expectPresses(Session& session, const std::vector<Press>& presses) {
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const Press& press = presses[i];
        session.receiveKey(press.key);
        SCOPED_TRACE("key " + std::to_string(i));
        EXPECT_EQ(session.loop().stepIndex(), press.step);
        EXPECT_EQ(session.screen().beepCount(), press.beeps);
        EXPECT_EQ(predictionRow(session), press.line);
    }
}

const PcKey Digit1 = PcKey::ordinary('1');

// The options of a run: predict mode on, and a step to start at or none.
RunOptions predicting(std::optional<int> startStep = std::nullopt) {
    RunOptions options;
    options.predict = true;
    options.startStep = startStep;
    return options;
}
// Takes steps outside 0 to 62 as well, which the last test needs.
RunOptions startingAt(int step) {
    RunOptions options;
    options.startStep = step;
    return options;
}

// A plain pointer, so the tests wrap it in std::string before adding the tally to it.
constexpr const char* Question = "What will the readout show next? Type 0-F.";

// The first key only leaves the title, so the step stays 0. Guesses alone change the tally: moving
// with Right, Backspace or Left keeps "1 of 2", and 'g', no hexadecimal digit, beeps without a
// step. Esc empties the row, and the next entry starts again at step 0 with no tally, while the
// beep total of 1 stays.
TEST(PredictMode, GuessesStepsWithoutGuessesBackupsAndATallyStartedAfresh) {
    Session session(predicting());
    expectPresses(session,
                  {
                      {keys::Space, 0, 0, Question},
                      // Step 1: the clock has fallen and FF1 is rising: the readout still
                      // shows 0 while the pulse count makes 1.
                      {Digit1, 1, 0, "No. You said 1: it shows 0, rippling to 1. Right: 0 of 1."},
                      {Digit1, 2, 0, "Yes. You said 1: it shows 1. Right: 1 of 2."},
                      {keys::Right, 3, 0, std::string(Question) + " Right: 1 of 2."},
                      {keys::Backspace, 2, 0, std::string(Question) + " Right: 1 of 2."},
                      {PcKey::ordinary('g'), 2, 1, std::string(Question) + " Right: 1 of 2."},
                      {keys::Left, 1, 1, std::string(Question) + " Right: 1 of 2."},
                      {PcKey::ordinary('1'), 2, 1, "Yes. You said 1: it shows 1. Right: 2 of 3."},
                      {keys::Esc, 2, 1, ""},
                      {PcKey::ordinary('q'), 0, 1, Question},
                      {keys::Space, 1, 1, Question},
                  });
    EXPECT_EQ(session.phase(), Session::Phase::Main);
}

// A guess is judged by what the readout shows at that step, not by the value it is rippling to. At
// step 29 it shows 0 on its way to 8, so '0' is right there and '8' only at step 30. Lower-case
// digits are accepted and repeated in upper case.
TEST(PredictMode, TheRippleFromSevenToEightAndCaseOfTheDigits) {
    Session session(predicting(28));
    EXPECT_EQ(predictionRow(session), Question);
    expectPresses(session,
                  {
                      {PcKey::ordinary('0'), 29, 0,
                       "Yes. You said 0: it shows 0, rippling to 8. Right: 1 of 1."},
                      {PcKey::ordinary('8'), 30, 0, "Yes. You said 8: it shows 8. Right: 2 of 2."},
                      {PcKey::ordinary('c'), 31, 0, "No. You said C: it shows 8. Right: 2 of 3."},
                  });
    // A separate session, so its tally starts at 0. 'A' is wrong at step 37 although the readout
    // is on its way there, because it still shows 8.
    Session late(predicting(36));
    expectPresses(late,
                  {
                      {PcKey::ordinary('A'), 37, 0,
                       "No. You said A: it shows 8, rippling to A. Right: 0 of 1."},
                      {PcKey::ordinary('f'), 38, 0, "No. You said F: it shows A. Right: 0 of 2."},
                  });
}

// The step after 62 is 1, not 0, and the wrap makes one beep. The line is the same as at step 1 on
// the way up.
TEST(PredictMode, AGuessAtTheLastStepWrapsWithTheCountResetsBeep) {
    Session session(predicting(62));
    expectPresses(session,
                  {
                      {Digit1, 1, 1, "No. You said 1: it shows 0, rippling to 1. Right: 0 of 1."},
                  });
}

TEST(PredictMode, SwitchedOnAndOffOnTheCounterScreen) {
    Session session;
    session.receiveKey(keys::Space);
    // The first Space leaves the title and this one takes step 1, so the guess below lands on step
    // 2, where the readout shows 1.
    session.receiveKey(keys::Space);
    EXPECT_EQ(predictionRow(session), "");
    session.setPredicting(true);
    EXPECT_EQ(predictionRow(session), Question);
    session.receiveKey(PcKey::ordinary('1'));
    EXPECT_EQ(predictionRow(session), "Yes. You said 1: it shows 1. Right: 1 of 1.");
    session.setPredicting(false);
    EXPECT_EQ(predictionRow(session), "");
    // The same key that was a guess a moment ago now only beeps: the step stays 2 and the beep
    // count goes from 0 to 1.
    session.receiveKey(PcKey::ordinary('1'));
    EXPECT_EQ(session.loop().stepIndex(), 2) << "a digit is no key without predict mode";
    EXPECT_EQ(session.screen().beepCount(), 1);
    session.setPredicting(true);
    EXPECT_EQ(predictionRow(session), Question) << "a new tally";
}

// The page's switch works on the title screen too: it leaves the title as it
// is, and the counter screen entered next asks its question.
TEST(PredictMode, SwitchedOnAtTheTitleLeavesItAndAsksOnTheCounterScreen) {
    Session session;
    // The text of all 25 rows, kept to show that switching the mode on, and later off again,
    // changes nothing on the title.
    const std::string title = screenText(session.screen(), 1, 25);
    session.setPredicting(true);
    EXPECT_EQ(screenText(session.screen(), 1, 25), title);
    session.receiveKey(keys::Space);
    EXPECT_EQ(predictionRow(session), Question);
    session.receiveKey(keys::Esc);
    session.setPredicting(false);
    EXPECT_EQ(screenText(session.screen(), 1, 25), title);
}

TEST(PredictMode, WithoutItEveryDigitBeepsAndRow24StaysAsTheCircuitHasIt) {
    Session plain;
    Session guessing(predicting());
    // One Space takes each session from the title to step 0, so prediction is the only difference
    // between them.
    for (Session* session : {&plain, &guessing}) {
        session->receiveKey(keys::Space);
    }
    // Ten digits, six small and six capital letters: 22 keys, each of which must beep once and
    // leave the step at 0.
    for (const char digit : std::string("0123456789abcdefABCDEF")) {
        plain.receiveKey(PcKey::ordinary(static_cast<std::uint8_t>(digit)));
    }
    EXPECT_EQ(plain.loop().stepIndex(), 0);
    EXPECT_EQ(plain.screen().beepCount(), 22);
    EXPECT_EQ(predictionRow(plain), "");
    // Beside row 24 the two screens are the same.
    const std::string plainText =
        screenText(plain.screen(), 1, 23) + screenText(plain.screen(), 25, 25);
    EXPECT_EQ(plainText,
              screenText(guessing.screen(), 1, 23) + screenText(guessing.screen(), 25, 25));
}

TEST(StartStep, ShowsTheScreenThatSteppingFromTheTitleShows) {
    // Both ends of the range, the first step and one in the middle.
    for (const int start : {0, 1, 31, 62}) {
        SCOPED_TRACE("start step " + std::to_string(start));
        Session stepped;
        // Any key leaves the title; it does not count as a step, so exactly `start` Spaces follow.
        stepped.receiveKey(PcKey::ordinary('x'));
        for (int i = 0; i < start; ++i) {
            stepped.receiveKey(keys::Space);
        }
        Session started(startingAt(start));
        EXPECT_EQ(started.screen().cells(), stepped.screen().cells());
        EXPECT_EQ(started.screen().cursorPosition(), stepped.screen().cursorPosition());
        EXPECT_EQ(started.screen().cursorVisible(), stepped.screen().cursorVisible());
        // Starting directly at a step must be silent, whichever step it is.
        EXPECT_EQ(started.screen().beepCount(), 0);
        EXPECT_EQ(started.readout(), stepped.readout());
        // The next keys behave alike: one forward past the end, one back.
        for (const PcKey key : {keys::Space, keys::Backspace, keys::Backspace}) {
            started.receiveKey(key);
            stepped.receiveKey(key);
            EXPECT_EQ(started.screen().cells(), stepped.screen().cells());
            EXPECT_EQ(started.readout(), stepped.readout());
            EXPECT_EQ(started.screen().beepCount(), stepped.screen().beepCount());
        }
        // Leaving and entering again shows that the start step applies once, not at each entry to
        // the counter screen.
        started.receiveKey(keys::Esc);
        EXPECT_EQ(started.phase(), Session::Phase::Title);
        started.receiveKey(keys::Space);
        EXPECT_EQ(started.loop().stepIndex(), 0) << "the title starts at step 0 as ever";
    }
}

TEST(StartStep, OutsideTheStepsIsNoneAndTheTitleWaits) {
    // The nearest values on either side of the valid steps 0 to 62.
    for (const int start : {-1, 63}) {
        const Session session(startingAt(start));
        EXPECT_EQ(session.phase(), Session::Phase::Title) << start;
    }
}

}  // namespace
}  // namespace cascadix
