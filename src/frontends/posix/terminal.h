// The POSIX terminal front end: raw mode and its hand-back, signals through a
// self-pipe, the poll() wait, the size and the one write per frame.  It
// drives a program by pushing in the bytes that arrive and the silence that
// passes, and shows the program's screen model through the Renderer.
#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/run_session.h"
#include "screen/text_screen.h"
#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "terminal/terminal_bytes.h"

namespace cascadix {

// How a session that ends without the user asking reports itself:
//   128 + signal number  for SIGTERM, SIGHUP, SIGINT and SIGQUIT from outside;
//   DisplayGoneStatus    when the terminal hangs up or fails (as SIGHUP would);
//   EndOfInputStatus     when input simply ends.
inline constexpr int EndOfInputStatus = 0;

using Duration = std::chrono::steady_clock::duration;

// What the terminal drives: bytes and silence in, a screen model out, the
// silence it wants to be woken after (the lone-Esc delay), and the terminal's
// answers it found among the bytes.
template <class Program>
concept TerminalProgram = ShownProgram<Program> &&
    requires(Program& p, std::string_view bytes, Duration silence) {
    p.receiveBytes(bytes);
    p.elapse(silence);
    { p.untilWake() } -> std::same_as<std::optional<Duration>>;
    { p.takeDeviceStrings() } -> std::same_as<std::vector<std::string>>;
};

class Terminal {
  public:
    // Why the program cannot run here, as one line for stderr, or nothing
    // when standard input and output are both terminals.
    static std::optional<std::string_view> unusableReason();

    // Takes the terminal over: the self-pipe, the signal handlers, raw mode
    // and the screen, each step pushing its undo onto the hand-back.  Input
    // is standard input, output standard output; both must be terminals.
    // `insideTmux`: the program runs in a tmux pane (the too-small notice
    // then names tmux's status line).  `mayAskToGrow`: a window one row
    // short may be asked to grow by it (not where the terminal would grow
    // its text area without its window).  `abilities`: what the terminal
    // can do beyond the usual sequences.  Throws std::system_error when the
    // terminal cannot be set up.
    explicit Terminal(bool insideTmux = false, bool mayAskToGrow = true,
                      TerminalAbilities abilities = {});
    // Hands the terminal back: colours reset, screen cleared, cursor visible
    // at (1, 1) in the style it had (the one the terminal reported, where the
    // program set its own; untouched where the terminal could not report it),
    // the window size it had when the program made it a row taller, modes
    // exactly as found, signal handlers as they were.
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Runs `program` until it ends (status 0, pending beeps sounded, the
    // terminal's answers still due read) or the session does (a terminating
    // signal, a hang-up, the end of input: their statuses above).
    template <TerminalProgram Program>
    int run(Program& program) {
        const int status = runSession(*this, program);
        if (program.ended()) {
            awaitDueAnswers();
        }
        return status;
    }

    // The display's part of the run (see runSession).  One write: the
    // changes of the screen and `beeps` BEL bytes.
    void show(const TextScreen& screen, int beeps);
    bool showingNotice() const { return renderer_.showingNotice(); }
    // Waits, then pushes in the bytes that arrived or the silence that passed.
    template <TerminalProgram Program>
    void deliver(Program& program);
    void soundBeeps(int beeps);

  private:
    // What a wait brought: bytes, or a silence of this length, or neither
    // (the screen must be shown again: a resize or a resume).
    struct Input {
        std::string_view bytes;
        std::optional<Duration> silence;
    };

    // Blocks until input arrives, the program's wake-up time comes, or a
    // signal wants the screen shown again.  Resizes, suspend and resume are
    // handled here.
    Input wait(std::optional<Duration> untilWake);

    std::string_view readInput(short events);
    // Acts on the signals collected; true when the screen must be shown
    // again (a resize, a resume).
    bool handleSignals();
    void collectSignals();
    void throwIfTerminated() const;
    void suspend();
    void takeModesAndScreen();
    void readSize();
    void repaintAll();
    // Asks for the cursor style, and then for the device attributes, whose
    // answer ends the wait for the style's; the answers come among the keys,
    // and takeAnswers keeps the style for the hand-back.
    void askCursorStyle();
    void takeAnswers(const std::vector<std::string>& answers);
    void awaitDueAnswers();
    // A window one row short of 25 is asked once to grow by that row.
    void askToGrow();
    void noteGrowth();
    // Some terminals take the request for their text area alone: the rows
    // grow inside a window of the same size, and the top row goes out of
    // sight.  The text area's height in pixels, asked for before the request
    // and again once the rows have grown, tells: where it did not grow, the
    // window is asked back to its first size and the notice shows.
    void takeTextArea(const TextAreaReport& area);
    void askTextAreaAfterGrowth();
    void judgeGrowth();
    void writeAll(std::string_view bytes);

    TerminalSize size_{};
    Renderer renderer_;
    std::chrono::steady_clock::time_point lastInputAt_{};
    std::string frame_;
    // The questions the next write starts with.
    std::string questions_;
    // Answers to device attributes requests not yet received.
    int attributesDue_ = 0;
    std::array<char, 4096> buffer_{};
    // Signals read from the self-pipe and not yet acted on.
    int terminatedBy_ = 0;
    bool stopRequested_ = false;
    bool continued_ = false;
    bool resized_ = false;
    std::optional<TerminalSize> grownTo_;  // the size asked for at the start
    TerminalSize grownFrom_{};             // the size before it
    // The text area as the terminal reported it, in pixels and in rows.
    struct TextArea {
        std::optional<int> pixelHeight;
        std::optional<int> rows;
        bool complete() const { return pixelHeight && rows; }
    };
    // Where the check of a growth is: the sizes before the request asked
    // for (their answers end with the device attributes'), the growth
    // awaited, the sizes after it asked for.
    enum class GrowthCheck { None, Before, AwaitingGrowth, After };
    GrowthCheck growthCheck_ = GrowthCheck::None;
    TextArea areaBefore_;
    TextArea areaAfter_;
    bool grew_ = false;
    // Text area reports asked for and not yet received.
    int textAreaDue_ = 0;
    // How deep the hand-back was before the modes and the screen were taken:
    // a suspend unwinds to here.
    std::size_t beforeModes_ = 0;
};

template <TerminalProgram Program>
void Terminal::deliver(Program& program) {
    const Input input = wait(program.untilWake());
    if (input.silence) {
        program.elapse(*input.silence);
    } else {
        program.receiveBytes(input.bytes);
    }
    takeAnswers(program.takeDeviceStrings());
}

}  // namespace cascadix
