// The terminal session: raw mode on standard input, frames written to standard
// output, signals relayed through a self-pipe into the poll() loop, and the
// hand-back that every way out runs (normal end, exceptions, signals, exit()).
#include "frontends/posix/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>

#include "frontends/common/hand_back.h"
#include "terminal/key_decoder.h"

namespace cascadix {
namespace {

constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;

// Signals relayed to the loop as one byte each on the self-pipe.
constexpr std::array<int, 7> Relayed{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
// Signals after which the process cannot go on: the terminal is handed back
// from the handler itself, then the signal takes its previous course.
constexpr std::array<int, 5> Fatal{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// How long handing the terminal back waits for a terminal that takes no
// output (its reader has stopped) before it drops the bytes.
constexpr int HandBackWaitMs = 500;
// How long the way out waits for the terminal's answers still due; a
// terminal answers within a round trip, even over a slow network.
constexpr std::chrono::milliseconds AnswerWait{500};

// State the hand-back steps may touch from a signal handler.  Only one
// Terminal exists at a time.
int gPipe[2] = {-1, -1};
termios gOriginal{};
struct sigaction gPreviousRelayed[Relayed.size()];
struct sigaction gPreviousFatal[Fatal.size()];
// Which of the renderer's two hand-back sequences the screen needs.
volatile std::sig_atomic_t gCursorShapeSet = 0;
// The hand-back that restores the cursor style the terminal reported, used in
// place of the one with the default shape once its length is set.
std::array<char, 48> gStyledHandBack{};
volatile std::sig_atomic_t gStyledHandBackLength = 0;
// The request that gives the window back its first size, sent on the way out
// while the window still has the size the program asked for (rows, columns).
std::array<char, 24> gSizeBack{};
volatile std::sig_atomic_t gSizeBackLength = 0;
volatile std::sig_atomic_t gGrownRows = 0;
volatile std::sig_atomic_t gGrownColumns = 0;

std::system_error systemError(const char* what) {
    return std::system_error(errno, std::generic_category(), what);
}

// Async-signal-safe.  Used only to hand the terminal back, so it never
// blocks for long: a terminal that stays full for HandBackWaitMs gets no more.
void writeRaw(std::string_view bytes) {
    while (!bytes.empty()) {
        pollfd room{OutputFd, POLLOUT, 0};
        const int ready = ::poll(&room, 1, HandBackWaitMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || (room.revents & POLLOUT) == 0) {
            return;
        }
        const ssize_t n = ::write(OutputFd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// --- The hand-back steps, one for each setup step ---------------------------

void closeSelfPipe() noexcept {
    for (int& fd : gPipe) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = -1;
    }
}

void restoreRelayedHandlers() noexcept {
    for (std::size_t i = Relayed.size(); i-- > 0;) {
        ::sigaction(Relayed[i], &gPreviousRelayed[i], nullptr);
    }
}

void restoreFatalHandlers() noexcept {
    for (std::size_t i = Fatal.size(); i-- > 0;) {
        ::sigaction(Fatal[i], &gPreviousFatal[i], nullptr);
    }
}

void restoreModes() noexcept {
    ::tcsetattr(InputFd, TCSANOW, &gOriginal);
}

// The screen is given back while the modes are still raw, so the bytes go
// out as they are.  The file status flags are never changed, so they stay
// exactly as found.
void giveScreenBack() noexcept {
    if (gCursorShapeSet != 0 && gStyledHandBackLength > 0) {
        writeRaw({gStyledHandBack.data(), static_cast<std::size_t>(gStyledHandBackLength)});
        return;
    }
    writeRaw(handBackSequence(gCursorShapeSet != 0));
}

// Only a window that still has the size the program asked for is shrunk: a
// size the user chose since then stays.
void giveSizeBack() noexcept {
    if (gSizeBackLength == 0) {
        return;
    }
    winsize ws{};
    if (::ioctl(OutputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row == gGrownRows &&
        ws.ws_col == gGrownColumns) {
        writeRaw({gSizeBack.data(), static_cast<std::size_t>(gSizeBackLength)});
    }
    gSizeBackLength = 0;
}

// Fills a buffer that a hand-back step may read from a signal handler: the
// step sees either no bytes or all of them.
template <std::size_t N>
void publish(std::array<char, N>& buffer, volatile std::sig_atomic_t& length,
             std::string_view bytes) {
    length = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const std::size_t n = std::min(bytes.size(), N);
    std::copy_n(bytes.data(), n, buffer.data());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    length = static_cast<std::sig_atomic_t>(n == bytes.size() ? n : 0);
}

// --- Signal handlers ---------------------------------------------------------

extern "C" void relaySignal(int sig) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);  // a full pipe drops it
    errno = savedErrno;
}

extern "C" void fatalSignal(int sig, siginfo_t* info, void* /*context*/) {
    gHandBack.run();  // puts the previous handlers back too
    // A fault recurs when the handler returns and then takes its previous
    // course; a signal that was sent is sent again.
    if (info == nullptr || info->si_code <= 0) {
        ::raise(sig);
    }
}

void setRelay(int sig, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = relaySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns and the loop looks
    if (::sigaction(sig, &action, previous) != 0) {
        throw systemError("sigaction");
    }
}

void setFatal(int sig, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_sigaction = fatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    if (::sigaction(sig, &action, previous) != 0) {
        throw systemError("sigaction");
    }
}

// Keys come byte by byte, unechoed; Ctrl+C, Ctrl+Z, Ctrl+\, Ctrl+S and
// Ctrl+Q are keys like any other; a break yields nothing.
void applyRawMode() {
    termios raw = gOriginal;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | PARMRK | INPCK);
    raw.c_iflag |= IGNBRK;
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(InputFd, TCSANOW, &raw) != 0) {
        throw systemError("tcsetattr");
    }
}

// Keys typed before raw mode (at start, or on the way back from a suspend)
// went through the terminal's line editing: echoed, a Backspace taken as an
// erase, Enter turned into a line end.  What is left of them is no faithful
// record of what was typed, so it is dropped, and keys count from the moment
// the program has the terminal.
void dropLineEditedInput() {
    if (::tcflush(InputFd, TCIFLUSH) != 0) {
        throw systemError("tcflush");
    }
}

}  // namespace

std::optional<std::string_view> Terminal::unusableReason() {
    if (::isatty(InputFd) == 0) {
        return "standard input is not a terminal";
    }
    if (::isatty(OutputFd) == 0) {
        return "standard output is not a terminal";
    }
    return std::nullopt;
}

Terminal::Terminal(bool insideTmux, bool mayAskToGrow, TerminalAbilities abilities) {
    renderer_.setInsideTmux(insideTmux);
    renderer_.setAbilities(abilities);
    // What an earlier terminal was asked does not carry over.
    gSizeBackLength = 0;
    if (auto reason = unusableReason()) {
        throw std::system_error(ENOTTY, std::generic_category(), std::string(*reason));
    }
    if (::tcgetattr(InputFd, &gOriginal) != 0) {
        throw systemError("tcgetattr");
    }
    try {
        if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw systemError("pipe2");
        }
        gHandBack.push(closeSelfPipe);
        // Each list of handlers is put back whole: one that was never
        // replaced keeps the action it had, which is what is saved for it.
        for (std::size_t i = 0; i < Relayed.size(); ++i) {
            ::sigaction(Relayed[i], nullptr, &gPreviousRelayed[i]);
        }
        gHandBack.push(restoreRelayedHandlers);
        for (std::size_t i = 0; i < Relayed.size(); ++i) {
            setRelay(Relayed[i], &gPreviousRelayed[i]);
        }
        for (std::size_t i = 0; i < Fatal.size(); ++i) {
            ::sigaction(Fatal[i], nullptr, &gPreviousFatal[i]);
        }
        gHandBack.push(restoreFatalHandlers);
        for (std::size_t i = 0; i < Fatal.size(); ++i) {
            setFatal(Fatal[i], &gPreviousFatal[i]);
        }
        handBackAtExit();
        gHandBack.push(giveSizeBack);
        takeModesAndScreen();
    } catch (...) {
        gHandBack.run();
        throw;
    }
    readSize();
    if (mayAskToGrow) {
        askToGrow();
    }
}

Terminal::~Terminal() {
    gHandBack.run();
}

// Raw mode, then the screen: the first frame clears it and paints everything.
void Terminal::takeModesAndScreen() {
    applyRawMode();
    dropLineEditedInput();
    beforeModes_ = gHandBack.depth();
    gHandBack.push(restoreModes);
    renderer_.handedBack();
    // The cursor keeps the user's shape until the terminal has reported it.
    renderer_.setMayShapeCursor(false);
    gCursorShapeSet = 0;
    gStyledHandBackLength = 0;
    gHandBack.push(giveScreenBack);
    askCursorStyle();
}

// Many terminals ignore the style request, and a few print its bytes as text.
// The questions go out at the start of the first frame: the screen as found
// is erased whole, and the questions are put at (1, 1), where the frame's
// own erase removes any such text before it is seen.  The device attributes
// answer comes after any style answer: once it is in, no style answer is
// coming.  Asked again on every resume: the shell may have changed the style.
void Terminal::askCursorStyle() {
    questions_ = sequence::EraseScreenAsFound;
    questions_ += sequence::CursorHome;
    questions_ += sequence::RequestCursorStyle;
    questions_ += sequence::RequestDeviceAttributes;
}

// A style reported while the questions are open can be given back: from
// then on the display may show its own cursor shape.
void Terminal::takeAnswers(const std::vector<std::string>& answers) {
    for (const std::string& answer : answers) {
        if (const auto area = textAreaReport(answer)) {
            takeTextArea(*area);
        } else if (deviceAttributesReport(answer)) {
            attributesDue_ = std::max(attributesDue_ - 1, 0);
            // The first attributes answer is the one after the sizes asked
            // for before the request to grow.
            if (growthCheck_ == GrowthCheck::Before) {
                growthCheck_ = areaBefore_.complete() && *areaBefore_.pixelHeight > 0
                                   ? GrowthCheck::AwaitingGrowth
                                   : GrowthCheck::None;
                askTextAreaAfterGrowth();
            }
        } else if (const auto style = cursorStyleReport(answer); style && attributesDue_ > 0) {
            publish(gStyledHandBack, gStyledHandBackLength, handBackWithCursorStyle(*style));
            renderer_.setMayShapeCursor(true);
        }
    }
}

// Answers that arrive once the program has let the terminal go would reach
// the shell as typed text.  Those still due are read and dropped first, for
// AnswerWait at most; keys typed meanwhile go with them.
void Terminal::awaitDueAnswers() {
    // A check of the window's growth that is still open asks nothing more.
    growthCheck_ = GrowthCheck::None;
    KeyDecoder decoder;
    const auto deadline = std::chrono::steady_clock::now() + AnswerWait;
    while (attributesDue_ > 0 || textAreaDue_ > 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd in{InputFd, POLLIN, 0};
        const int ready = ::poll(&in, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || (in.revents & POLLIN) == 0) {
            break;
        }
        const ssize_t n = ::read(InputFd, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        decoder.feed({buffer_.data(), static_cast<std::size_t>(n)});
        takeAnswers(decoder.takeDeviceStrings());
    }
    attributesDue_ = 0;
    textAreaDue_ = 0;
}

// Many terminals open at 80x24; those that honour the request grow at once
// and the program shows its screen instead of the notice.
void Terminal::askToGrow() {
    if (size_.rows != TextScreen::Rows - 1 || size_.columns < TextScreen::Columns) {
        return;
    }
    grownFrom_ = size_;
    grownTo_ = TerminalSize{size_.columns, TextScreen::Rows};
    std::string bytes(sequence::RequestTextAreaThenAttributes);
    bytes += resizeRequest(*grownTo_);
    writeRaw(bytes);
    ++attributesDue_;
    growthCheck_ = GrowthCheck::Before;
}

void Terminal::takeTextArea(const TextAreaReport& area) {
    textAreaDue_ = std::max(textAreaDue_ - 1, 0);
    if (growthCheck_ != GrowthCheck::Before && growthCheck_ != GrowthCheck::After) {
        return;
    }
    TextArea& round = growthCheck_ == GrowthCheck::Before ? areaBefore_ : areaAfter_;
    (area.inPixels ? round.pixelHeight : round.rows) = area.height;
    if (growthCheck_ == GrowthCheck::After && areaAfter_.complete()) {
        judgeGrowth();
    }
}

// Asked only once the rows have grown: a window that grows with them has
// its new size in pixels by then.
void Terminal::askTextAreaAfterGrowth() {
    if (growthCheck_ != GrowthCheck::AwaitingGrowth || !grew_) {
        return;
    }
    growthCheck_ = GrowthCheck::After;
    textAreaDue_ += 2;
    writeRaw(sequence::RequestTextArea);
}

// More rows in no more pixels: the new row is out of sight.  The window is
// asked back to its first size, where the notice says what to do, and the
// way out then leaves its size alone.
void Terminal::judgeGrowth() {
    growthCheck_ = GrowthCheck::None;
    if (*areaAfter_.rows > *areaBefore_.rows &&
        *areaAfter_.pixelHeight <= *areaBefore_.pixelHeight) {
        gSizeBackLength = 0;
        writeRaw(resizeRequest(grownFrom_));
    }
}

// Once the window has the size asked for, the way out asks for the old one.
void Terminal::noteGrowth() {
    if (!grownTo_ || size_ != *grownTo_ || gSizeBackLength != 0) {
        return;
    }
    gGrownRows = grownTo_->rows;
    gGrownColumns = grownTo_->columns;
    publish(gSizeBack, gSizeBackLength, resizeRequest({grownTo_->columns, TextScreen::Rows - 1}));
    grownTo_.reset();
    grew_ = true;
    askTextAreaAfterGrowth();
}

void Terminal::readSize() {
    winsize ws{};
    if (::ioctl(OutputFd, TIOCGWINSZ, &ws) != 0 && ::ioctl(InputFd, TIOCGWINSZ, &ws) != 0) {
        ws = {};
    }
    size_ = {ws.ws_col, ws.ws_row};
    noteGrowth();
}

void Terminal::repaintAll() {
    readSize();
    renderer_.invalidate();
}

void Terminal::show(const TextScreen& screen, int beeps) {
    frame_.clear();
    if (!questions_.empty()) {
        frame_ = questions_;
        questions_.clear();
        ++attributesDue_;
    }
    renderer_.render(screen, beeps, size_, frame_);
    writeAll(frame_);
    gCursorShapeSet = renderer_.cursorShapeSet() ? 1 : 0;
}

void Terminal::soundBeeps(int beeps) {
    writeRaw(std::string(static_cast<std::size_t>(std::max(beeps, 0)), sequence::Bell));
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
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
                throw SessionOver{DisplayGoneStatus};
            }
            collectSignals();
            throwIfTerminated();
        } else {
            throw SessionOver{DisplayGoneStatus};  // the terminal is gone
        }
    }
}

void Terminal::collectSignals() {
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = ::read(gPipe[0], bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            switch (bytes[i]) {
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
                    if (terminatedBy_ == 0) {
                        terminatedBy_ = bytes[i];
                    }
                    break;
            }
        }
    }
}

void Terminal::throwIfTerminated() const {
    if (terminatedBy_ != 0) {
        throw SessionOver{128 + terminatedBy_};
    }
}

bool Terminal::handleSignals() {
    collectSignals();
    throwIfTerminated();
    bool repainted = false;
    if (stopRequested_) {
        stopRequested_ = false;
        suspend();
        collectSignals();  // the SIGCONT that woke us is already dealt with
        throwIfTerminated();
        continued_ = false;
        repainted = true;
    }
    if (continued_) {
        // Stopped by someone else (SIGSTOP): the shell may have reset the modes.
        continued_ = false;
        applyRawMode();
        repaintAll();
        repainted = true;
    }
    if (resized_) {
        resized_ = false;
        repaintAll();
        repainted = true;
    }
    return repainted;
}

// The screen and the modes are handed back while the program is stopped, and
// taken again when it continues.
void Terminal::suspend() {
    awaitDueAnswers();
    gHandBack.unwindTo(beforeModes_);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(SIGTSTP, &defaultAction, nullptr);
    ::raise(SIGTSTP);  // stops here until SIGCONT (unless nobody could continue us)
    setRelay(SIGTSTP, nullptr);
    takeModesAndScreen();
    repaintAll();
}

// The bytes read, none when a signal cut the read short.  The end of input, a
// hang-up or an error ends the session.
namespace {

bool hungUp() {
    pollfd input{InputFd, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0 && (input.revents & POLLHUP) != 0;
}

}  // namespace

std::string_view Terminal::readInput(short events) {
    const ssize_t n = ::read(InputFd, buffer_.data(), buffer_.size());
    if (n > 0) {
        lastInputAt_ = std::chrono::steady_clock::now();
        return {buffer_.data(), static_cast<std::size_t>(n)};
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return {};
    }
    // read() gives 0 at the end of input and after a hang-up, an error such
    // as EIO when the other side has gone.  A hang-up that came after the
    // poll is looked for again, so that it is not taken for the end of input.
    if (n == 0 && (events & POLLHUP) == 0 && !hungUp()) {
        throw SessionOver{EndOfInputStatus};
    }
    throw SessionOver{DisplayGoneStatus};
}

Terminal::Input Terminal::wait(std::optional<Duration> untilWake) {
    for (;;) {
        // Signals collected while a write was stalled are acted on at once.
        const bool collected = stopRequested_ || continued_ || resized_;
        int timeout = collected ? 0 : -1;
        if (!collected && untilWake) {
            const auto waited = std::chrono::steady_clock::now() - lastInputAt_;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*untilWake - waited);
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd fds[2] = {{InputFd, POLLIN, 0}, {gPipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) {
            throw systemError("poll");
        }
        const short input = ready > 0 ? fds[0].revents : short{0};

        const bool signalled = (ready > 0 && fds[1].revents != 0) || collected;
        // What the window shows now is drawn before any more keys are taken:
        // a key acts on the screen, or is dropped at the notice, as the
        // user sees it.
        if (signalled && handleSignals()) {
            return {};
        }
        if ((input & POLLIN) != 0) {
            const std::string_view bytes = readInput(input);
            if (!bytes.empty()) {
                return {bytes, std::nullopt};
            }
        } else if (input != 0) {
            throw SessionOver{DisplayGoneStatus};  // POLLHUP, POLLERR or POLLNVAL alone
        } else if (untilWake) {
            // Only a wake without input is silence: bytes that waited in the
            // terminal while the program was busy may still finish a sequence.
            const auto now = std::chrono::steady_clock::now();
            const Duration silence = now - lastInputAt_;
            lastInputAt_ = now;
            return {{}, silence};
        }
        if (signalled) {
            return {};
        }
    }
}

}  // namespace cascadix
