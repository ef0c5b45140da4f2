// The loop every front end runs a session in: show the screen, wait for what
// arrives and push it in, until the program ends or the display's session
// does; and the statuses those ends report.
#pragma once

#include <concepts>

#include "screen/text_screen.h"

namespace cascadix {

// When the display fails or goes away under the program (a terminal's
// hang-up, a console that can no longer be read), as SIGHUP would report it.
inline constexpr int DisplayGoneStatus = 129;

// Thrown by a display from deep in a wait or a write when the session is
// over without the program ending: its exit status.
struct SessionOver {
    int exitStatus;
};

// What a display drives: a screen model and its beeps out, an end.
template <class Program>
concept ShownProgram = requires(Program& p, const Program& shown) {
    { shown.screen() } -> std::same_as<const TextScreen&>;
    { p.takeBeeps() } -> std::same_as<int>;
    { shown.ended() } -> std::same_as<bool>;
};

// A display for such a program: it shows a frame of the screen with its
// beeps (or the too-small notice instead), waits and delivers to the program
// what arrived, and sounds the beeps that are left when the program ends.
// A display that takes a new size shows it before it delivers more keys.
template <class Display, class Program>
concept DisplayFor = requires(Display& d, const Display& shown, Program& p,
                              const TextScreen& screen, int beeps) {
    d.show(screen, beeps);
    { shown.showingNotice() } -> std::same_as<bool>;
    d.deliver(p);
    d.soundBeeps(beeps);
};

// Runs `program` on `display` until it ends (status 0, the beeps still due
// sounded) or the display ends the session (its SessionOver status).  While
// the display shows the notice, the keys delivered are told that the screen
// is unseen (see Session::setScreenUnseen), where the program can be told.
template <ShownProgram Program, DisplayFor<Program> Display>
int runSession(Display& display, Program& program) {
    try {
        while (!program.ended()) {
            display.show(program.screen(), program.takeBeeps());
            if constexpr (requires { program.setScreenUnseen(true); }) {
                program.setScreenUnseen(display.showingNotice());
            }
            display.deliver(program);
        }
        display.soundBeeps(program.takeBeeps());
        return 0;
    } catch (const SessionOver& over) {
        return over.exitStatus;
    }
}

}  // namespace cascadix
