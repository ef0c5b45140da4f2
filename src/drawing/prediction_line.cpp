// The line's texts are templates whose marks ("{said}", "{shown}", "{count}",
// "{right}", "{made}") are filled with the numbers; a compile-time check
// makes sure that the longest filling of each fits the line.
#include "drawing/prediction_line.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "counter/counter.h"
#include "drawing/fixed_text.h"
#include "drawing/main_screen.h"
#include "screen/cp437.h"

namespace cascadix {
namespace {

using main_screen::PredictionLine;
using main_screen::PredictionLineCells;

constexpr std::string_view Question = "What will the readout show next? Type 0-F.";
constexpr std::string_view RightGuess = "Yes. You said {said}: it shows {shown}.";
constexpr std::string_view WrongGuess = "No. You said {said}: it shows {shown}.";
// A momentary value says where the ripple is going: the count the pulses make.
constexpr std::string_view RightRipple =
    "Yes. You said {said}: it shows {shown}, rippling to {count}.";
constexpr std::string_view WrongRipple =
    "No. You said {said}: it shows {shown}, rippling to {count}.";
constexpr std::string_view Tally = " Right: {right} of {made}.";

// The marks and the most cells each number takes: a hexadecimal digit, or
// the tally's largest number.
struct Mark {
    std::string_view name;
    std::size_t mostCells;
};
constexpr std::array<Mark, 5> Marks{{
    {"{said}", 1},
    {"{shown}", 1},
    {"{count}", 1},
    {"{right}", 5},
    {"{made}", 5},
}};
static_assert(Prediction::MostGuesses == 99999);  // five digits

// The most cells a template takes once its marks are filled.
constexpr std::size_t mostCells(std::string_view text) {
    std::size_t cells = cellCount(text);
    for (const Mark& mark : Marks) {
        for (std::size_t at = text.find(mark.name); at != std::string_view::npos;
             at = text.find(mark.name, at + 1)) {
            cells = cells - mark.name.size() + mark.mostCells;
        }
    }
    return cells;
}

static_assert([] {
    for (const std::string_view text :
         {Question, RightGuess, WrongGuess, RightRipple, WrongRipple, Tally}) {
        if (!isCp437Text(text)) {
            return false;
        }
    }
    const std::size_t tally = mostCells(Tally);
    const std::size_t line = static_cast<std::size_t>(PredictionLineCells);
    return mostCells(Question) + tally <= line && mostCells(RightRipple) + tally <= line &&
           mostCells(WrongRipple) + tally <= line &&
           mostCells(RightGuess) <= mostCells(RightRipple) &&
           mostCells(WrongGuess) <= mostCells(WrongRipple);
}());

// `text` with every mark replaced by its number: the guessed, shown and
// counted values as hexadecimal digits, the tally in decimal.
std::string filled(std::string_view text, const Prediction& prediction) {
    const GuessOutcome outcome = prediction.outcome.value_or(GuessOutcome{});
    const std::array<std::string, Marks.size()> numbers{
        std::string(valueTexts(outcome.said).hexadecimal),
        std::string(valueTexts(outcome.shown).hexadecimal),
        std::string(valueTexts(countOfPulses(outcome.pulses)).hexadecimal),
        std::to_string(prediction.right),
        std::to_string(prediction.made),
    };
    std::string result(text);
    for (std::size_t i = 0; i < Marks.size(); ++i) {
        for (std::size_t at = result.find(Marks[i].name); at != std::string::npos;
             at = result.find(Marks[i].name, at)) {
            result.replace(at, Marks[i].name.size(), numbers[i]);
        }
    }
    return result;
}

void writeLine(TextScreen& screen, std::string_view text) {
    std::string padded(text);
    padded.resize(static_cast<std::size_t>(PredictionLineCells), ' ');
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
    std::string text;
    if (const auto& outcome = prediction.outcome) {
        const bool momentary = isMomentaryValue(outcome->shown, outcome->pulses);
        if (outcome->right()) {
            text = filled(momentary ? RightRipple : RightGuess, prediction);
        } else {
            text = filled(momentary ? WrongRipple : WrongGuess, prediction);
        }
    } else {
        text = Question;
    }
    if (prediction.made > 0) {
        text += filled(Tally, prediction);
    }
    return text;
}

void drawPredictionLine(TextScreen& screen, const Prediction& prediction) {
    writeLine(screen, predictionText(prediction));
}

void erasePredictionLine(TextScreen& screen) {
    writeLine(screen, {});
}

}  // namespace cascadix
