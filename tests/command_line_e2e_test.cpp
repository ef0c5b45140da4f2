// The real program's command line: --help, --version and bad arguments answer
// on plain pipes and on a terminal alike, with the right status and stream,
// and never send an escape sequence or change the terminal's modes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include "command_line.h"
#include "pty_session.h"

namespace cascadix {
namespace {

using namespace testing;

constexpr const char* Program = CASCADIX_PROGRAM;

struct PipedRun {
    int status = -1;  // as a shell shows it
    std::string output;
    std::string errors;
};

// Runs the program with `arguments`, standard input from /dev/null and the
// two outputs to pipes (or standard output to `outputFile`).
PipedRun runOnPipes(const std::vector<std::string>& arguments, const char* outputFile = nullptr) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputFile != nullptr) {
        posix_spawn_file_actions_addopen(&actions, 1, outputFile, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> args{Program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    char* envp[] = {const_cast<char*>("LANG=C"), const_cast<char*>("TERM=xterm-256color"), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, Program, &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        throw std::system_error(spawned, std::generic_category(), "posix_spawn");
    }

    PipedRun run;
    const auto deadline = std::chrono::steady_clock::now() + DefaultTimeout;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.output, &run.errors};
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
        if (::poll(fds, 2, 100) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) {
            ::kill(pid, SIGKILL);
            ::close(fd.fd);
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return run;
}

std::string badArgumentText(const std::string& named) {
    return "cascadix: unexpected argument '" + named + "'\n" + std::string(usageLine()) + "\n";
}

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
};

std::vector<Case> cases() {
    return {
        {{"--help"}, 0, std::string(helpText()), ""},
        {{"--version"}, 0, "cascadix " CASCADIX_VERSION "\n", ""},
        {{"-h"}, UsageStatus, "", badArgumentText("-h")},
        {{"--version", "--help"}, UsageStatus, "", badArgumentText("--help")},
        {{"run"}, UsageStatus, "", badArgumentText("run")},
    };
}

TEST(CommandLineOfTheProgram, AnswersOnPipesWithoutNeedingATerminal) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const PipedRun run = runOnPipes(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.errors, c.errors);
    }
}

TEST(CommandLineOfTheProgram, AnswersOnATerminalWithoutTouchingIt) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        PtySession session(Program, c.arguments);
        const auto status = session.waitExit();
        ASSERT_TRUE(status.has_value()) << "still running: " << session.screen().rowText(1);
        EXPECT_EQ(status->shellStatus(), c.status);
        if (!c.errors.empty()) {
            session.waitFor([&](const EmulatedTerminal&) {
                return session.errorOutput().size() >= c.errors.size();
            });
        }
        EXPECT_EQ(session.errorOutput(), c.errors);
        // The terminal's own line discipline adds the carriage returns.
        EXPECT_EQ(withoutCarriageReturns(session.output()), c.output);
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << "no escape sequences";
        EXPECT_EQ(session.modes(), session.modesBefore())
            << "now " << describe(session.modes()) << "\nbefore "
            << describe(session.modesBefore());
        EXPECT_EQ(session.modes().statusFlags & O_NONBLOCK,
                  session.modesBefore().statusFlags & O_NONBLOCK);
    }
}

TEST(CommandLineOfTheProgram, FailsWhenItsAnswerCannotBeWritten) {
    const PipedRun run = runOnPipes({"--version"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "cascadix: cannot write to standard output\n");
}

}  // namespace
}  // namespace cascadix
