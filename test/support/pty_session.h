// Runs a program on a pseudo-terminal as a job of a small job-control shell,
// the way a user's shell would, and shows its output through an emulated
// terminal.  Tests send keys, resize, signal, wait for what the screen shows,
// and compare the terminal's modes before and after.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/emulated_terminal.h"

namespace cascadix::testing {

using namespace std::chrono_literals;
using Timeout = std::chrono::milliseconds;
// Generous: the tests run under sanitizers on busy machines.
inline constexpr Timeout DefaultTimeout = 5s;

struct ExitStatus {
    bool signalled = false;  // killed by a signal rather than exiting
    int code = 0;            // exit status, or the signal number
    // As a shell shows it in $?.
    int shellStatus() const { return signalled ? 128 + code : code; }
};

struct SpawnOptions {
    int rows = 25;
    int columns = 80;
    // The whole environment of the program.  C locale on purpose: glyphs
    // must still come out as UTF-8.
    std::vector<std::string> environment = {"LANG=C", "LC_ALL=C", "TERM=xterm-256color",
                                            "PATH=/usr/bin:/bin"};
    // Changes to the terminal's modes before the program starts; none by
    // default, so the program finds the kernel's default modes.
    std::function<void(termios&)> adjustModes;
    // The shell takes the terminal while the program is stopped (a resize
    // then signals the shell, not the program) until foreground().
    bool shellTakesTerminalWhileStopped = false;
    // The emulator answers what the program asks (device attributes, the
    // cursor style), as a terminal would; off where the test plays the
    // terminal's part in answering.
    bool answers = true;
};

// The terminal modes a program must give back.
struct TerminalModes {
    termios settings{};
    int statusFlags = 0;
    bool operator==(const TerminalModes& other) const;
};
std::string describe(const TerminalModes& modes);

class PtySession {
  public:
    PtySession(const std::string& program, const std::vector<std::string>& arguments = {},
               const SpawnOptions& options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    pid_t pid() const { return programPid_; }
    const EmulatedTerminal& screen() const { return screen_; }
    std::size_t bytesReceived() const { return bytesReceived_; }
    const std::string& output() const { return output_; }
    const std::string& errorOutput() const { return errors_; }

    void send(std::string_view bytes);
    // TIOCSWINSZ on the terminal; the kernel sends the program SIGWINCH.
    void resize(int rows, int columns);
    void signal(int sig);
    // The shell's "fg": the program gets the terminal back and continues.
    void foreground();
    // Closing our end hangs the terminal up.
    void closeTerminal();

    // The modes of the program's terminal now, and as they were before the
    // program started.
    TerminalModes modes() const;
    const TerminalModes& modesBefore() const { return before_; }

    // Reads what arrives for up to `timeout`, at least once.
    void pump(Timeout timeout);
    bool waitFor(const std::function<bool(const EmulatedTerminal&)>& ready,
                 Timeout timeout = DefaultTimeout);
    bool waitForText(int row, std::string_view text, Timeout timeout = DefaultTimeout);
    // Waits for `count` more bytes than `from`.
    bool waitForBytes(std::size_t from, std::size_t count, Timeout timeout = DefaultTimeout);
    // The bytes the program has read so far, from every file (its input and
    // its self-pipe alike: /proc/PID/io), and a wait until it has read
    // `count` more than `from` and no byte sent to it still waits in the
    // terminal (or it has ended).  For keys that show nothing (dropped at
    // the notice), and for a resize, whose signal it reads as one byte.
    // The count alone is not enough: the emulator's answers, read
    // meanwhile, count too.
    std::uint64_t programBytesRead() const;
    bool waitProgramRead(std::uint64_t from, std::size_t count, Timeout timeout = DefaultTimeout);
    // Bytes sent to the program wait in the terminal, unread (in raw mode;
    // in line mode only a whole line counts).
    bool inputWaiting() const;

    bool waitStopped(Timeout timeout = DefaultTimeout);
    bool waitContinued(Timeout timeout = DefaultTimeout);
    std::optional<ExitStatus> waitExit(Timeout timeout = DefaultTimeout);
    bool running() const { return !exit_; }

  private:
    void readReports();

    EmulatedTerminal screen_;
    int master_ = -1;
    int slave_ = -1;      // our copy, to look at the modes
    int reports_ = -1;    // job state from the job-control shell
    int errorPipe_ = -1;  // the program's stderr
    int commands_ = -1;   // to the job-control shell
    pid_t shellPid_ = -1;
    pid_t programPid_ = -1;
    TerminalModes before_{};
    std::size_t bytesReceived_ = 0;
    std::string output_;
    std::string errors_;
    int stops_ = 0;
    int continues_ = 0;
    bool answers_ = true;
    std::optional<ExitStatus> exit_;
};

// A run of a program without a terminal on its output: standard output and
// standard error are pipes (or standard output a file), standard input a
// pipe that stays open and silent, /dev/null, or a terminal.
enum class PlainInput { Pipe, Null, Terminal };
struct PlainRunOptions {
    std::vector<std::string> arguments;
    PlainInput input = PlainInput::Pipe;
    const char* outputFile = nullptr;  // standard output to this file instead of a pipe
    bool outputClosed = false;         // standard output a pipe nobody reads: closed at once
    Timeout timeout = DefaultTimeout;
    std::vector<std::string> environment = {"LANG=C", "TERM=xterm-256color"};
};
struct PlainRun {
    ExitStatus status;
    std::string output;
    std::string errors;
};
PlainRun runWithoutTerminal(const std::string& program, const PlainRunOptions& options = {});

}  // namespace cascadix::testing
