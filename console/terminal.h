// The one place that touches the terminal: raw mode and its restoration, the
// signal self-pipe, the blocking wait for keys, the terminal size and write().
// Shows a TextScreen through the Renderer and fills its key queue.
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "key_decoder.h"
#include "key_source.h"
#include "renderer.h"
#include "text_screen.h"

namespace cascadix {

// How a session that ends without the user asking reports itself:
//   128 + signal number  for SIGTERM, SIGHUP, SIGINT and SIGQUIT from outside;
//   HangUpStatus         when the terminal hangs up or fails (as SIGHUP would);
//   EndOfInputStatus     when input simply ends.
inline constexpr int HangUpStatus = 129;
inline constexpr int EndOfInputStatus = 0;

class Terminal final : public KeySource {
  public:
    // Why the program cannot run here, as one line for stderr, or nothing
    // when standard input and output are both terminals.
    static std::optional<std::string_view> unusableReason();

    // Takes the terminal over: signal handlers, then raw mode.  Input is
    // standard input, output standard output; both must be terminals.
    // Throws std::system_error when the terminal cannot be set up.
    Terminal();
    // Hands the terminal back, as finish() does, if that has not been done.
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Shows the screen with one write (only what changed, pending beeps as
    // BEL), then blocks until keys arrive and queues every key of that read.
    // Resizes, suspend and resume are handled here and never reach the queue.
    // Throws SessionEnded on a terminating signal, hang-up or end of input.
    void waitForKeys(TextScreen& screen) override;

    // Sounds the screen's pending beeps, then hands the terminal back: colours
    // reset, screen cleared, cursor visible at (1, 1) in the terminal's own
    // shape, terminal modes exactly as found.  Signal handlers are put back.
    void finish(TextScreen& screen);

  private:
    enum class Wake { Keys, Repaint };
    Wake waitForInput(TextScreen& screen);
    void readInput(short events);
    // Reads the self-pipe and acts on what arrived; returns true when the
    // screen must be repainted.
    bool handleSignals();
    void collectSignals();
    void throwIfTerminated() const;
    void suspend();
    void enterRawMode();
    void leaveRawMode();
    void readSize();
    void writeAll(std::string_view bytes);
    void teardown() noexcept;

    termios original_{};
    bool rawMode_ = false;
    bool handlersInstalled_ = false;
    bool finished_ = false;
    TerminalSize size_{};
    Renderer renderer_;
    KeyDecoder decoder_;
    std::chrono::steady_clock::time_point lastTick_{};
    std::string frame_;
    // Signals read from the self-pipe and not yet acted on.
    int terminatedBy_ = 0;
    bool stopRequested_ = false;
    bool continued_ = false;
    bool resized_ = false;
};

}  // namespace cascadix
