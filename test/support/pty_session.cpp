// The pseudo-terminal harness.  The child becomes a tiny job-control shell:
// it owns the session, puts the program in its own foreground process group
// (so that a stop signal really stops it) and reports every stop, continue
// and exit through a pipe.  Asked to, it takes the terminal while the
// program is stopped and gives it back on "fg", as a user's shell does.
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cascadix::testing {
namespace {

// Runs a program on a pseudo-terminal or on plain pipes and gathers what it does. The PtySession
// constructor forks runJobShell, which forks the program and sends Report records back through a
// pipe; the first must be 'P', carrying the pid that later signals go to. After that pump() moves
// things along: it feeds output to the emulated screen, collects stderr and lets readReports()
// count stops and continues or set the exit. The wait methods call it in a loop until their
// condition holds. runWithoutTerminal shares the helpers but no state, and returns only when its
// program has been reaped.
struct Report {
    char type;  // 'P' program pid, 'S' stopped, 'C' continued, 'X' wait status
    std::int32_t value;
};

std::runtime_error failure(const char* what) {
    return std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The result borrows the buffers of `strings`, which must stay alive and unchanged until execve.
// The closing null is how execve finds the end. Callers build the arrays before fork, so the child
// need not allocate.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

void report(int fd, char type, std::int32_t value) {
    const Report r{type, value};
    // A Report is far smaller than PIPE_BUF, so the pipe takes it in one piece and the reader
    // never sees half a record.
    [[maybe_unused]] const ssize_t n = ::write(fd, &r, sizeof r);
}

// Ignored signals and the blocked mask survive execve, so without this the program would inherit
// whatever the test runner had set.
void resetSignals() {
    for (int sig = 1; sig < NSIG; ++sig) {
        ::signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Takes the status of a process that has ended, not one that has stopped. Death by signal 9 gives
// {true, 9}, which shellStatus() shows as 137.
ExitStatus fromWaitStatus(int status) {
    if (WIFSIGNALED(status)) {
        return {true, WTERMSIG(status)};
    }
    return {false, WEXITSTATUS(status)};
}

// The child after fork: session leader on the terminal, then the shell.
[[noreturn]] void runJobShell(int slave, int reportFd, int errorFd, int commandFd,
                              bool takesTerminal, char* const argv[], char* const envp[]) {
    resetSignals();
    // Only the parent may hold the master: closing it must hang the terminal up.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != slave && fd != reportFd && fd != errorFd && fd != commandFd) {
            ::close(fd);
        }
    }
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    // The program waits on this pipe before execve, so that it cannot touch the terminal until its
    // process group is in the foreground.
    int go[2];
    if (::pipe(go) != 0) {
        ::_exit(120);
    }
    // The fork comes before the shell ignores SIGHUP and SIGTTOU: an ignored signal stays ignored
    // across execve, and the program would inherit that. Both sides call setpgid, so the group
    // exists whichever of them runs first.
    const pid_t program = ::fork();
    if (program < 0) {
        ::_exit(121);
    }
    if (program == 0) {
        ::setpgid(0, 0);
        char byte;
        while (::read(go[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(errorFd, 2);
        ::execve(argv[0], argv, envp);
        ::_exit(127);
    }
    ::setpgid(program, program);
    ::tcsetpgrp(slave, program);
    // A hang-up is for the program to notice on its terminal.
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGTTOU, SIG_IGN);
    report(reportFd, 'P', program);
    // The go byte comes last: by now the program's group owns the terminal and its pid is already
    // in the report pipe, ahead of any stop or exit.
    [[maybe_unused]] const ssize_t n = ::write(go[1], "g", 1);
    for (;;) {
        // A command byte: 'f' brings the program to the foreground and continues it.
        pollfd command{commandFd, POLLIN, 0};
        // The 5 ms limit also paces the waitpid below, which does not block.
        if (::poll(&command, 1, 5) > 0) {
            char c = 0;
            if (::read(commandFd, &c, 1) != 1) {
                // poll skips a negative descriptor and just sleeps its 5 ms; a closed pipe left in
                // place would wake it at once every time.
                commandFd = -1;  // the tests have gone: only the program is waited for
            } else if (c == 'f') {
                ::tcsetpgrp(slave, program);
                ::kill(program, SIGCONT);
            }
        }
        int status = 0;
        const pid_t r = ::waitpid(program, &status, WNOHANG | WUNTRACED | WCONTINUED);
        if (r == 0 || (r < 0 && errno == EINTR)) {
            continue;
        }
        if (r < 0) {
            ::_exit(122);
        }
        if (WIFSTOPPED(status)) {
            // Taken before the report goes out, so a test that has seen the stop can count on the
            // shell owning the terminal. The shell is in a background group here, and tcsetpgrp
            // would stop it if SIGTTOU were not ignored.
            if (takesTerminal) {
                ::tcsetpgrp(slave, ::getpgrp());
            }
            report(reportFd, 'S', WSTOPSIG(status));
        } else if (WIFCONTINUED(status)) {
            report(reportFd, 'C', 0);
        } else {
            // The raw wait status travels; fromWaitStatus() decodes it on the other side. After
            // this the shell has nothing left to watch.
            report(reportFd, 'X', status);
            ::_exit(0);
        }
    }
}

// One read of at most 8192 bytes. Returns the count, 0 at the end of the file or a negative number
// on error; `into` grows only in the first case.
int readAvailable(int fd, std::string& into) {
    char buffer[8192];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    }
    return static_cast<int>(n);
}

}  // namespace

// Compared member by member, since a memcmp over the whole termios would also look at padding
// bytes.
bool TerminalModes::operator==(const TerminalModes& o) const {
    const termios& a = settings;
    const termios& b = o.settings;
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b) &&
           statusFlags == o.statusFlags;
}

std::string describe(const TerminalModes& m) {
    std::ostringstream out;
    out << std::hex << "iflag " << m.settings.c_iflag << " oflag " << m.settings.c_oflag
        << " cflag " << m.settings.c_cflag << " lflag " << m.settings.c_lflag << " flags "
        << m.statusFlags << (m.statusFlags & O_NONBLOCK ? " (O_NONBLOCK)" : "");
    return out.str();
}

PtySession::PtySession(const std::string& program, const std::vector<std::string>& arguments,
                       const SpawnOptions& options)
    : screen_(options.rows, options.columns), answers_(options.answers) {
    // O_NOCTTY keeps the terminal from becoming the test process's own; the job shell claims it
    // after setsid.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        throw failure("posix_openpt");
    }
    const char* name = ::ptsname(master_);
    if (name == nullptr) {
        throw failure("ptsname");
    }
    // This copy stays open for the whole session, so the master sees no hang-up when the program
    // exits and its last output can still be read.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        throw failure("open slave");
    }
    // Size and modes are set before the fork, so the program finds them in place when it starts.
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(options.rows);
    ws.ws_col = static_cast<unsigned short>(options.columns);
    ::ioctl(master_, TIOCSWINSZ, &ws);
    if (options.adjustModes) {
        termios settings{};
        if (::tcgetattr(slave_, &settings) != 0) {
            throw failure("tcgetattr");
        }
        options.adjustModes(settings);
        if (::tcsetattr(slave_, TCSANOW, &settings) != 0) {
            throw failure("tcsetattr");
        }
    }
    // Taken after adjustModes, so the adjusted modes are the ones to compare against later.
    before_ = modes();

    int reportPipe[2];
    int errorPipe[2];
    int commandPipe[2];
    if (::pipe2(reportPipe, O_CLOEXEC) != 0 || ::pipe2(errorPipe, O_CLOEXEC) != 0 ||
        ::pipe2(commandPipe, O_CLOEXEC) != 0) {
        throw failure("pipe2");
    }

    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = options.environment;
    auto argv = pointers(args);
    auto envp = pointers(env);

    shellPid_ = ::fork();
    if (shellPid_ < 0) {
        throw failure("fork");
    }
    if (shellPid_ == 0) {
        // Never returns, so the child cannot run on into the rest of the constructor.
        runJobShell(slave_, reportPipe[1], errorPipe[1], commandPipe[0],
                    options.shellTakesTerminalWhileStopped, argv.data(), envp.data());
    }
    ::close(reportPipe[1]);
    ::close(errorPipe[1]);
    ::close(commandPipe[0]);
    commands_ = commandPipe[1];
    reports_ = reportPipe[0];
    errorPipe_ = errorPipe[0];

    Report first{};
    ssize_t n;
    // Blocks until the shell reports. If the shell ends first, say because its own fork failed,
    // the read returns 0, since the parent's copy of the write end is closed, and the constructor
    // throws.
    while ((n = ::read(reports_, &first, sizeof first)) < 0 && errno == EINTR) {
    }
    if (n != sizeof first || first.type != 'P') {
        throw std::runtime_error("job shell did not start " + program);
    }
    programPid_ = first.value;
}

PtySession::~PtySession() {
    // Once exit_ is set the shell has reaped the program, and the pid may belong to another
    // process.
    if (!exit_ && programPid_ > 0) {
        ::kill(programPid_, SIGKILL);
        ::kill(programPid_, SIGCONT);
    }
    if (shellPid_ > 0) {
        int status;
        // Killing the program is what ends the shell's loop, so this wait has to follow it. The
        // descriptors are closed only afterwards, so the shell can still write its last report.
        while (::waitpid(shellPid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    for (int fd : {master_, slave_, reports_, errorPipe_, commands_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// The terminal may take only part of the bytes: if 4 of 10 are written, the loop goes on with the
// other 6.
void PtySession::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw failure("write to terminal");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PtySession::resize(int rows, int columns) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    screen_.resize(rows, columns);
    if (::ioctl(master_, TIOCSWINSZ, &ws) != 0) {
        throw failure("TIOCSWINSZ");
    }
}

// Goes to the program's process alone, not to its group.
void PtySession::signal(int sig) {
    if (::kill(programPid_, sig) != 0) {
        throw failure("kill");
    }
}

// Only queues the command; the shell acts on it in its own loop. waitContinued() tells when the
// program has resumed.
void PtySession::foreground() {
    if (::write(commands_, "f", 1) != 1) {
        throw failure("write to the job shell");
    }
}

void PtySession::closeTerminal() {
    ::close(master_);
    // With -1, poll skips the master and the destructor does not close it again. A later send()
    // throws.
    master_ = -1;
}

TerminalModes PtySession::modes() const {
    TerminalModes m;
    ::tcgetattr(slave_, &m.settings);
    // The program's stdin and stdout were duplicated from this descriptor across fork, so they
    // share one set of status flags: an O_NONBLOCK that the program leaves behind shows up here.
    m.statusFlags = ::fcntl(slave_, F_GETFL);
    return m;
}

// Handles one record per call; more of them stay in the pipe for the next pump(). End of file
// means that the shell has ended, and reports_ becomes -1 so that poll skips it.
void PtySession::readReports() {
    Report r{};
    const ssize_t n = ::read(reports_, &r, sizeof r);
    if (n != sizeof r) {
        if (n == 0) {
            ::close(reports_);
            reports_ = -1;
        }
        return;
    }
    switch (r.type) {
        case 'S':
            ++stops_;
            break;
        case 'C':
            ++continues_;
            break;
        case 'X':
            exit_ = fromWaitStatus(r.value);
            break;
        default:
            break;
    }
}

// Does at most one read per source and then returns, even with time left. Closed sources are -1,
// which poll ignores.
void PtySession::pump(Timeout timeout) {
    pollfd fds[3] = {{master_, POLLIN, 0}, {reports_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
    if (::poll(fds, 3, static_cast<int>(timeout.count())) <= 0) {
        return;
    }
    if (fds[0].revents & POLLIN) {
        std::string chunk;
        if (readAvailable(master_, chunk) > 0) {
            bytesReceived_ += chunk.size();
            output_ += chunk;
            screen_.feed(chunk);
            const std::string answers = screen_.takeAnswers();
            // Once the exit has been reported nobody is left to read an answer.
            if (answers_ && !answers.empty() && running()) {
                send(answers);
            }
        }
    }
    if (fds[1].revents != 0) {
        readReports();
    }
    // The shell holds the write end too, so the end comes only when both it and the program are
    // gone. Left open, the pipe would wake every later poll at once.
    if (fds[2].revents != 0 && readAvailable(errorPipe_, errors_) == 0) {
        ::close(errorPipe_);
        errorPipe_ = -1;
    }
}

bool PtySession::waitFor(const std::function<bool(const EmulatedTerminal&)>& ready,
                         Timeout timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before any reading, so a condition that already holds succeeds even with a zero
        // timeout.
        if (ready(screen_)) {
            return true;
        }
        const auto left =
            std::chrono::duration_cast<Timeout>(deadline - std::chrono::steady_clock::now());
        if (left <= Timeout::zero()) {
            return false;
        }
        // Short slices, because some conditions change without any descriptor waking poll, such as
        // the /proc counter in waitProgramRead(). With 120 ms left and nothing arriving, the polls
        // last about 50, 50 and 20 ms.
        pump(std::min<Timeout>(left, 50ms));
    }
}

bool PtySession::waitForText(int row, std::string_view text, Timeout timeout) {
    return waitFor(
        [&](const EmulatedTerminal& s) {
            return row <= s.rows() && s.rowText(row).find(text) != std::string::npos;
        },
        timeout);
}

bool PtySession::waitForBytes(std::size_t from, std::size_t count, Timeout timeout) {
    // With `from` 100 and `count` 20 this holds once 120 bytes in total have arrived.
    return waitFor([&](const EmulatedTerminal&) { return bytesReceived_ >= from + count; },
                   timeout);
}

std::uint64_t PtySession::programBytesRead() const {
    std::ifstream io("/proc/" + std::to_string(programPid_) + "/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value) {
        if (field == "rchar:") {
            return value;
        }
    }
    return 0;
}

bool PtySession::waitProgramRead(std::uint64_t from, std::size_t count, Timeout timeout) {
    return waitFor(
        [&](const EmulatedTerminal&) {
            // running() comes first: the counter reads 0 when the /proc entry is gone, so the byte
            // count alone would never be reached after an exit.
            return !running() || (programBytesRead() >= from + count && !inputWaiting());
        },
        timeout);
}

// The terminal's poll() first moves what was written to the master side on
// to the input queue, so bytes in transit count as waiting too.
bool PtySession::inputWaiting() const {
    pollfd input{slave_, POLLIN, 0};
    // A zero timeout only asks, and polling the slave takes no bytes away from the program.
    return ::poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0;
}

bool PtySession::waitStopped(Timeout timeout) {
    // Counted from this call: a stop whose report an earlier pump() has already read does not
    // satisfy it, one still in the pipe does.
    const int seen = stops_;
    return waitFor([&](const EmulatedTerminal&) { return stops_ > seen; }, timeout);
}

bool PtySession::waitContinued(Timeout timeout) {
    const int seen = continues_;
    return waitFor([&](const EmulatedTerminal&) { return continues_ > seen; }, timeout);
}

std::optional<ExitStatus> PtySession::waitExit(Timeout timeout) {
    // The result is not needed: on a timeout exit_ is still empty, and that is what the caller
    // gets.
    waitFor([&](const EmulatedTerminal&) { return exit_.has_value(); }, timeout);
    if (exit_) {
        // Whatever the program wrote last is still in the terminal: read it.
        while (master_ >= 0) {
            pollfd fd{master_, POLLIN, 0};
            // Our open slave keeps the master from reporting an end, so an empty queue is taken as
            // the end of the output.
            if (::poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN)) {
                break;
            }
            std::string chunk;
            if (readAvailable(master_, chunk) <= 0) {
                break;
            }
            bytesReceived_ += chunk.size();
            output_ += chunk;
            screen_.feed(chunk);
        }
    }
    return exit_;
}

PlainRun runWithoutTerminal(const std::string& program, const PlainRunOptions& options) {
    int out[2], err[2], in[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 ||
        ::pipe2(in, O_CLOEXEC) != 0) {
        throw failure("pipe2");
    }
    int master = -1, input = in[0];
    if (options.input == PlainInput::Terminal) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            throw failure("posix_openpt");
        }
        input = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (input < 0) {
            throw failure("open slave");
        }
    } else if (options.input == PlainInput::Null) {
        input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (input < 0) {
            throw failure("open /dev/null");
        }
    }
    int output = out[1];
    if (options.outputFile != nullptr) {
        // Without O_CREAT the file has to exist already. run.output then stays empty, as nothing
        // is written to the pipe.
        output = ::open(options.outputFile, O_WRONLY | O_CLOEXEC);
        if (output < 0) {
            throw failure("open output file");
        }
    }
    std::vector<std::string> args{program};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> env = options.environment;
    auto argv = pointers(args);
    auto envp = pointers(env);
    if (options.outputClosed) {
        // Before the program starts, so that its first write finds no reader.
        ::close(out[0]);
        out[0] = -1;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw failure("fork");
    }
    if (pid == 0) {
        resetSignals();
        ::dup2(input, 0);
        ::dup2(output, 1);
        ::dup2(err[1], 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    for (int fd : {out[1], err[1], in[0], input, output}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    PlainRun run;
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    // Counts the pipes not yet at their end; the loop runs until both are finished or the time is
    // up.
    int open = out[0] >= 0 ? 2 : 1;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        // Wakes at least every 100 ms so that a silent program cannot outlast the deadline check.
        if (::poll(fds, 2, 100) <= 0) {
            continue;
        }
        if (fds[0].revents != 0 && fds[0].fd >= 0 && readAvailable(out[0], run.output) <= 0) {
            ::close(out[0]);
            out[0] = -1;
            --open;
        }
        if (fds[1].revents != 0 && fds[1].fd >= 0 && readAvailable(err[0], run.errors) <= 0) {
            ::close(err[0]);
            err[0] = -1;
            --open;
        }
    }
    // A run that overstays its timeout therefore shows up as signalled with SIGKILL in run.status.
    if (open > 0) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = fromWaitStatus(status);
    // in[1] and master stay open until here, since closing them earlier would end the program's
    // input or hang up its terminal.
    for (int fd : {out[0], err[0], in[1], master}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    return run;
}

}  // namespace cascadix::testing
