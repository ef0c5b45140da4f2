// The line's texts, in the language shown, are templates whose marks
// ("{said}", "{shown}", "{count}", "{right}", "{made}") are filled with the
// numbers; their rules (texts/texts.h) keep the longest filling in the line.
#include "drawing/prediction_line.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "counter/counter.h"
#include "drawing/fixed_text.h"
#include "drawing/main_screen.h"
#include "screen/cp437.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

using main_screen::PredictionLine;
using main_screen::PredictionLineCells;

// The line is an answer or the question, then the tally: the most cells
// their rules allow fill the line at most.
constexpr std::size_t mostCellsOf(TextId id) {
    return EnglishTexts[static_cast<std::size_t>(id)].rule.cells;
}
static_assert([] {
    const std::size_t line = static_cast<std::size_t>(PredictionLineCells);
    const std::size_t tally = mostCellsOf(TextId::PredictTally);
    for (const TextId id : {TextId::PredictQuestion, TextId::PredictRight, TextId::PredictWrong,
                            TextId::PredictRightRipple, TextId::PredictWrongRipple}) {
        if (mostCellsOf(id) + tally > line) {
            return false;
        }
    }
    return true;
}());
static_assert(Prediction::MostGuesses == 99999);  // the five digits the tally's marks allow

// The text `id` with every mark replaced by its number: the guessed, shown and
// counted values as hexadecimal digits, the tally in decimal.
std::string filledIn(TextId id, const Prediction& prediction) {
    const GuessOutcome outcome = prediction.outcome.value_or(GuessOutcome{});
    return filled(text(id),
                  {{"{said}", std::string(valueTexts(outcome.said).hexadecimal)},
                   {"{shown}", std::string(valueTexts(outcome.shown).hexadecimal)},
                   {"{count}", std::string(valueTexts(countOfPulses(outcome.pulses)).hexadecimal)},
                   {"{right}", std::to_string(prediction.right)},
                   {"{made}", std::to_string(prediction.made)}});
}

// The text, then blanks to the line's end: counted in cells, since a letter
// such as "ä" takes more than one byte.
void writeLine(TextScreen& screen, std::string_view text) {
    std::string padded(text);
    padded.append(static_cast<std::size_t>(PredictionLineCells) - cellCount(text), ' ');
    screen.setAttribute(Normal);
    screen.setPosition(PredictionLine.row, PredictionLine.column, false);
    screen.writeText(padded);
}

}  // namespace

void Prediction::take(const GuessOutcome& guess) {
    outcome = guess;
    if (made < MostGuesses) {
        ++made;
        right += guess.right() ? 1 : 0;
    }
}

std::string predictionText(const Prediction& prediction) {
    std::string line;
    if (const auto& outcome = prediction.outcome) {
        const bool momentary = isMomentaryValue(outcome->shown, outcome->pulses);
        if (outcome->right()) {
            line =
                filledIn(momentary ? TextId::PredictRightRipple : TextId::PredictRight, prediction);
        } else {
            line =
                filledIn(momentary ? TextId::PredictWrongRipple : TextId::PredictWrong, prediction);
        }
    } else {
        line = text(TextId::PredictQuestion);
    }
    if (prediction.made > 0) {
        line += filledIn(TextId::PredictTally, prediction);
    }
    return line;
}

void drawPredictionLine(TextScreen& screen, const Prediction& prediction) {
    writeLine(screen, predictionText(prediction));
}

void erasePredictionLine(TextScreen& screen) {
    writeLine(screen, {});
}

}  // namespace cascadix
