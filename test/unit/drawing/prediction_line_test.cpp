// Predict mode's line: its words for each outcome, the tally's limit, and a
// line that always fits row 24 from column 12 without touching the rest.
#include "drawing/prediction_line.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/circuit_diagram.h"
#include "screen/cp437.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

TEST(PredictionLine, SaysTheQuestionOrTheAnswerAndTheTally) {
    struct Case {
        Prediction prediction;
        std::string text;
    };
    const Case cases[] = {
        {{}, "What will the readout show next? Type 0-F."},
        {{3, 4, std::nullopt}, "What will the readout show next? Type 0-F. Right: 3 of 4."},
        {{1, 1, GuessOutcome{3, 3, 3}}, "Yes. You said 3: it shows 3. Right: 1 of 1."},
        {{0, 1, GuessOutcome{8, 6, 8}},
         "No. You said 8: it shows 6, rippling to 8. Right: 0 of 1."},
        {{2, 2, GuessOutcome{0, 0, 24}},
         "Yes. You said 0: it shows 0, rippling to 8. Right: 2 of 2."},
        {{5, 9, GuessOutcome{15, 14, 30}}, "No. You said F: it shows E. Right: 5 of 9."},
        // 16 pulses make a count of 0 again: the readout's 0 is no ripple.
        {{0, 1, GuessOutcome{1, 0, 16}}, "No. You said 1: it shows 0. Right: 0 of 1."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(predictionText(c.prediction), c.text);
    }
}

TEST(PredictionLine, CountsGuessesUpToItsLimitAndThenStops) {
    Prediction prediction;
    prediction.take({1, 1, 1});
    prediction.take({2, 1, 1});
    EXPECT_EQ(prediction.right, 1);
    EXPECT_EQ(prediction.made, 2);
    for (int i = 2; i < Prediction::MostGuesses + 5; ++i) {
        prediction.take({7, 7, 7});
    }
    EXPECT_EQ(prediction.made, Prediction::MostGuesses);
    EXPECT_EQ(prediction.right, Prediction::MostGuesses - 1);
    ASSERT_TRUE(prediction.outcome.has_value());
    EXPECT_EQ(prediction.outcome->said, 7) << "the last guess is still answered";
}

TEST(PredictionLine, FillsItsCellsAndLeavesTheRestOfTheScreen) {
    TextScreen screen;
    drawCircuitDiagram(screen);
    const TextScreen before = screen;
    // The longest words there are, with the largest tally.
    Prediction longest{Prediction::MostGuesses, Prediction::MostGuesses, GuessOutcome{8, 6, 8}};
    drawPredictionLine(screen, longest);
    const std::string text = predictionText(longest);
    EXPECT_EQ(text, "No. You said 8: it shows 6, rippling to 8. Right: 99999 of 99999.");
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            if (row == 24 && column >= 12) {
                const std::size_t at = static_cast<std::size_t>(column - 12);
                EXPECT_EQ(cell.character, at < text.size() ? text[at] : ' ') << column;
                EXPECT_EQ(cell.attribute, Normal);
            } else {
                EXPECT_EQ(cell, before.cell(row, column)) << row << ", " << column;
            }
        }
    }
    EXPECT_FALSE(screen.cursorVisible());
    erasePredictionLine(screen);
    EXPECT_EQ(screen.cells(), before.cells());
}

// The line owns its cells whatever its words: a text with letters of more
// than one byte (French "après") still blanks every cell after it, so the
// end of a longer line before it cannot stay behind.
TEST(PredictionLine, BlanksEveryCellAfterItsWordsInEveryLanguage) {
    for (const LanguageName& language : Languages) {
        setLanguage(language.language);
        TextScreen screen;
        screen.setPosition(24, 12, false);
        screen.writeText(std::string(69, '#'));
        drawPredictionLine(screen, Prediction{});
        const std::string text = predictionText(Prediction{});
        int column = 12;
        for (std::size_t pos = 0; pos < text.size(); ++column) {
            EXPECT_EQ(screen.cell(24, column).character, nextCp437(text, pos))
                << language.code << ", column " << column;
        }
        for (; column <= TextScreen::Columns; ++column) {
            EXPECT_EQ(screen.cell(24, column).character, ' ')
                << language.code << ", column " << column;
        }
    }
    setLanguage(Language::English);
    EXPECT_EQ(predictionText(Prediction{}), "What will the readout show next? Type 0-F.");
}

}  // namespace
}  // namespace cascadix
