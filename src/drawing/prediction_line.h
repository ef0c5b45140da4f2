// Predict mode's line on the counter screen: what it asks before a step and
// what it answers after a guess, with the tally since the counter screen was
// entered.  The program loop keeps the state; this says it in words.
#pragma once

#include <optional>
#include <string>

#include "screen/text_screen.h"

namespace cascadix {

// A guess and what the step it made showed.
struct GuessOutcome {
    int said = 0;    // the value guessed, 0 to 15
    int shown = 0;   // the value the readout shows after the step
    int pulses = 0;  // the clock pulses counted after it, for the count they make
    bool right() const { return said == shown; }
};

struct Prediction {
    // The tally stops here, so that its line always fits its cells.
    static constexpr int MostGuesses = 99999;

    int right = 0;  // guesses that matched the readout
    int made = 0;   // guesses counted; a step without one is not
    // The last guess, while the step it made is shown.
    std::optional<GuessOutcome> outcome;

    // Counts a guess and keeps it as the outcome to show.
    void take(const GuessOutcome& guess);
};

// The line's words: the question, or the answer to the last guess; then the
// tally once there is one.
std::string predictionText(const Prediction& prediction);

// Writes the line in Normal, blanks to its end, with the cursor hidden as
// the counter screen has it.  Leaves Normal current and the write position
// after the line.
void drawPredictionLine(TextScreen& screen, const Prediction& prediction);
// Blanks the line, as the circuit has it.
void erasePredictionLine(TextScreen& screen);

}  // namespace cascadix
