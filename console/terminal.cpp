// The terminal session: raw mode on standard input, frames written to standard
// output, signals relayed through a self-pipe into the poll() loop, and one
// teardown that every way out reaches (normal end, exceptions, signals, exit).
#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>

namespace cascadix {
namespace {

constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;

// Signals relayed to the loop as one byte each on the self-pipe.
constexpr std::array<int, 7> kRelayed{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
// Signals after which the process cannot go on: the terminal is handed back
// from the handler itself, then the signal takes its previous course.
constexpr std::array<int, 5> kFatal{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// State the signal handlers and the exit hook may touch.  Only one Terminal
// exists at a time.
int gPipe[2] = {-1, -1};
termios gOriginal{};
volatile std::sig_atomic_t gRawMode = 0;
struct sigaction gPreviousRelayed[kRelayed.size()];
struct sigaction gPreviousFatal[kFatal.size()];
bool gExitHookRegistered = false;

std::system_error systemError(const char* what) {
    return std::system_error(errno, std::generic_category(), what);
}

// How long handing the terminal back waits for a terminal that takes no
// output (its reader has stopped) before it drops the bytes.
constexpr int HandBackWaitMs = 500;

// Async-signal-safe.  Used only to hand the terminal back, so it never
// blocks for long: a terminal that stays full for HandBackWaitMs gets no more.
void writeRaw(std::string_view bytes) {
    while (!bytes.empty()) {
        pollfd room{OutputFd, POLLOUT, 0};
        const int ready = ::poll(&room, 1, HandBackWaitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (room.revents & POLLOUT) == 0) return;
        const ssize_t n = ::write(OutputFd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Async-signal-safe: hands the terminal back if it is still in raw mode.
void emergencyRestore() {
    if (!gRawMode) return;
    gRawMode = 0;
    writeRaw(Renderer::FullRestore);
    ::tcsetattr(InputFd, TCSANOW, &gOriginal);
}

extern "C" void relaySignal(int sig) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);  // a full pipe drops it
    errno = savedErrno;
}

extern "C" void fatalSignal(int sig, siginfo_t* info, void*) {
    emergencyRestore();
    for (std::size_t i = 0; i < kFatal.size(); ++i) {
        if (kFatal[i] == sig) ::sigaction(sig, &gPreviousFatal[i], nullptr);
    }
    // A fault recurs when the handler returns and then takes its previous
    // course; a signal that was sent is sent again.
    if (info == nullptr || info->si_code <= 0) ::raise(sig);
}

extern "C" void restoreAtExit() {
    emergencyRestore();
}

void setRelay(int sig, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = relaySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns and the loop looks
    if (::sigaction(sig, &action, previous) != 0) throw systemError("sigaction");
}

}  // namespace

std::optional<std::string_view> Terminal::unusableReason() {
    if (!::isatty(InputFd)) return "standard input is not a terminal";
    if (!::isatty(OutputFd)) return "standard output is not a terminal";
    return std::nullopt;
}

Terminal::Terminal() {
    // Setup, undone in reverse by teardown(): the self-pipe, the signal
    // handlers, raw mode; the first frame then takes over the screen.
    if (auto reason = unusableReason())
        throw std::system_error(ENOTTY, std::generic_category(), std::string(*reason));
    if (::tcgetattr(InputFd, &original_) != 0) throw systemError("tcgetattr");
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) throw systemError("pipe2");
    try {
        for (std::size_t i = 0; i < kRelayed.size(); ++i)
            setRelay(kRelayed[i], &gPreviousRelayed[i]);
        for (std::size_t i = 0; i < kFatal.size(); ++i) {
            struct sigaction action {};
            action.sa_sigaction = fatalSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_SIGINFO;
            if (::sigaction(kFatal[i], &action, &gPreviousFatal[i]) != 0)
                throw systemError("sigaction");
        }
        handlersInstalled_ = true;
        gOriginal = original_;
        if (!gExitHookRegistered) {
            std::atexit(restoreAtExit);
            gExitHookRegistered = true;
        }
        enterRawMode();
    } catch (...) {
        teardown();
        throw;
    }
    readSize();
    renderer_.invalidate();
}

Terminal::~Terminal() {
    teardown();
}

void Terminal::enterRawMode() {
    termios raw = original_;
    // Keys come byte by byte, unechoed; Ctrl+C, Ctrl+Z, Ctrl+\, Ctrl+S and
    // Ctrl+Q are keys like any other; a break yields nothing.
    raw.c_iflag &=
        ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | PARMRK | INPCK);
    raw.c_iflag |= IGNBRK;
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(InputFd, TCSANOW, &raw) != 0) throw systemError("tcsetattr");
    rawMode_ = true;
    gRawMode = 1;
}

// The screen is handed back first, then the modes.  The file status flags
// are never changed, so they stay exactly as found.
void Terminal::leaveRawMode() {
    if (!rawMode_) return;
    gRawMode = 0;
    std::string bytes;
    renderer_.restore(bytes);
    writeRaw(bytes);
    ::tcsetattr(InputFd, TCSANOW, &original_);
    rawMode_ = false;
}

void Terminal::teardown() noexcept {
    if (finished_) return;
    finished_ = true;
    leaveRawMode();
    if (handlersInstalled_) {
        for (std::size_t i = kFatal.size(); i-- > 0;)
            ::sigaction(kFatal[i], &gPreviousFatal[i], nullptr);
        for (std::size_t i = kRelayed.size(); i-- > 0;)
            ::sigaction(kRelayed[i], &gPreviousRelayed[i], nullptr);
        handlersInstalled_ = false;
    }
    for (int& fd : gPipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void Terminal::finish(TextScreen& screen) {
    if (finished_) return;
    std::string bytes(static_cast<std::size_t>(std::max(screen.takeBeeps(), 0)), '\a');
    writeRaw(bytes);
    teardown();
}

void Terminal::readSize() {
    winsize ws{};
    if (::ioctl(OutputFd, TIOCGWINSZ, &ws) != 0 && ::ioctl(InputFd, TIOCGWINSZ, &ws) != 0) ws = {};
    size_ = {ws.ws_col, ws.ws_row};
}

// One write in the normal case; the loop only continues a write that a
// signal or a full buffer cut short.
void Terminal::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(OutputFd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            // A write cut short may have been cut by a signal: a termination
            // must not wait for a reader that has stopped reading.
            if (!bytes.empty()) {
                collectSignals();
                throwIfTerminated();
            }
        } else if (n < 0 && errno == EINTR) {
            collectSignals();
            throwIfTerminated();
        } else if (n < 0 && errno == EAGAIN) {
            // Someone else made the terminal non-blocking: wait until it takes more.
            pollfd fds[2] = {{OutputFd, POLLOUT, 0}, {gPipe[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) throw SessionEnded{HangUpStatus};
            collectSignals();
            throwIfTerminated();
        } else {
            throw SessionEnded{HangUpStatus};  // the terminal is gone
        }
    }
}

void Terminal::collectSignals() {
    unsigned char buffer[64];
    for (;;) {
        const ssize_t n = ::read(gPipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i) {
            switch (buffer[i]) {
                case SIGTSTP:
                    stopRequested_ = true;
                    break;
                case SIGCONT:
                    continued_ = true;
                    break;
                case SIGWINCH:
                    resized_ = true;
                    break;
                default:
                    if (terminatedBy_ == 0) terminatedBy_ = buffer[i];
                    break;
            }
        }
    }
}

void Terminal::throwIfTerminated() const {
    if (terminatedBy_ != 0) throw SessionEnded{128 + terminatedBy_};
}

bool Terminal::handleSignals() {
    collectSignals();
    throwIfTerminated();
    bool repaint = false;
    if (stopRequested_) {
        stopRequested_ = false;
        suspend();
        collectSignals();  // the SIGCONT that woke us is already dealt with
        throwIfTerminated();
        continued_ = false;
        repaint = true;
    }
    if (continued_) {
        // Stopped by someone else (SIGSTOP): the shell may have reset the modes.
        continued_ = false;
        enterRawMode();
        readSize();
        renderer_.invalidate();
        repaint = true;
    }
    if (resized_) {
        resized_ = false;
        readSize();
        renderer_.invalidate();
        repaint = true;
    }
    return repaint;
}

void Terminal::suspend() {
    leaveRawMode();
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(SIGTSTP, &defaultAction, nullptr);
    ::raise(SIGTSTP);  // stops here until SIGCONT (unless nobody could continue us)
    setRelay(SIGTSTP, nullptr);
    enterRawMode();
    readSize();
    renderer_.invalidate();
}

void Terminal::readInput(short events) {
    char buffer[4096];
    const ssize_t n = ::read(InputFd, buffer, sizeof buffer);
    if (n > 0) {
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        lastTick_ = std::chrono::steady_clock::now();
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // read() gives 0 at the end of input and after a hang-up, an error such
    // as EIO when the other side has gone.
    if (n == 0 && (events & POLLHUP) == 0) throw SessionEnded{EndOfInputStatus};
    throw SessionEnded{HangUpStatus};
}

Terminal::Wake Terminal::waitForInput(TextScreen& screen) {
    for (;;) {
        // Signals collected while a write was stalled are acted on at once.
        const bool collected = stopRequested_ || continued_ || resized_;
        int timeout = collected ? 0 : -1;
        if (!collected && decoder_.pending()) {
            const auto waited = std::chrono::steady_clock::now() - lastTick_;
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(decoder_.untilResolved() - waited);
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd fds[2] = {{InputFd, POLLIN, 0}, {gPipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) throw systemError("poll");
        const short input = ready > 0 ? fds[0].revents : short{0};

        bool repaint = false;
        if ((ready > 0 && fds[1].revents != 0) || collected) repaint = handleSignals();
        if (input & POLLIN) {
            readInput(input);
        } else if (input != 0) {
            throw SessionEnded{HangUpStatus};  // POLLHUP, POLLERR or POLLNVAL alone
        } else if (decoder_.pending()) {
            // Only a wake without input is silence: bytes that waited in the
            // terminal while the program was busy may still finish a sequence.
            const auto now = std::chrono::steady_clock::now();
            decoder_.elapse(now - lastTick_);
            lastTick_ = now;
        }
        bool queued = false;
        for (std::string& key : decoder_.takeKeys()) {
            screen.pushKey(std::move(key));
            queued = true;
        }
        if (queued) return Wake::Keys;
        if (repaint) return Wake::Repaint;
    }
}

void Terminal::waitForKeys(TextScreen& screen) {
    for (;;) {
        frame_.clear();
        renderer_.render(screen, screen.takeBeeps(), size_, frame_);
        writeAll(frame_);
        if (waitForInput(screen) == Wake::Keys) return;
    }
}

}  // namespace cascadix
