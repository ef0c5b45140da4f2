// The real program's command line: --help, --version and bad arguments answer
// on plain pipes and on a terminal alike, with the right status and stream,
// and never send an escape sequence or change the terminal's modes.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "pty_session.h"

namespace cascadix {
namespace {

using namespace testing;

constexpr const char* Program = CASCADIX_PROGRAM;

// The program with `arguments`, standard input from /dev/null, the two
// outputs to pipes (or standard output to `outputFile`).
PlainRun runOnPipes(const std::vector<std::string>& arguments, const char* outputFile = nullptr) {
    return runWithoutTerminal(Program, {arguments, PlainInput::Null, outputFile});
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
        const PlainRun run = runOnPipes(c.arguments);
        EXPECT_EQ(run.status.shellStatus(), c.status);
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
    const PlainRun run = runOnPipes({"--version"}, "/dev/full");
    EXPECT_EQ(run.status.shellStatus(), 1);
    EXPECT_EQ(run.errors, "cascadix: cannot write to standard output\n");
}

}  // namespace
}  // namespace cascadix
