// The real program's command line as a user meets it: --help, --version, bad
// arguments and a missing terminal, on plain pipes and on a terminal alike,
// each with its exit status, its text and its stream; on a terminal it never
// sends an escape sequence or changes the terminal's modes.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_session.h"

namespace cascadix {
namespace {

using namespace testing;

// Runs the built program with given arguments and compares its exit status, standard output and
// standard error with exact expected text. One shared table of cases drives two tests, first with
// the outputs on pipes and then with the program on a pseudo-terminal, so both must give the same
// answers. Other tests cover runs that need a terminal, an output that cannot be written and the
// choice of language from the environment. Expected errors are built from the same usage text that
// the help must begin with, so a change to the usage lines has to be made here too.
constexpr const char* Program = CASCADIX_PROGRAM;

// The program with `arguments`, standard input from /dev/null, the two
// outputs to pipes (or standard output to `outputFile`).
PlainRun runOnPipes(const std::vector<std::string>& arguments, const char* outputFile = nullptr) {
    return runWithoutTerminal(Program, {arguments, PlainInput::Null, outputFile});
}

const std::string UsageLine =
    "usage: cascadix [--lang LANG] [--help | --version]\n"
    "       cascadix [--predict] [--start STEP]\n"
    "       cascadix --screen STEP|title [--format text|svg|html]\n"
    "                [--palette dark|light] [--output FILE]\n"
    "       cascadix --timing [--format wavedrom|text|vcd] [--output FILE]\n"
    "       cascadix --table [--output FILE]\n";

// The whole of standard error for a rejected argument: the argument in quotes, then the full usage
// text. With -h -V the one named is -V, since -h alone would be accepted; with run --help it is
// run.
std::string badArgument(const std::string& named) {
    return "cascadix: unexpected argument '" + named + "'\n" + UsageLine;
}

// Takes a copy, so the session's own output keeps its carriage returns for the checks that follow.
std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// One row of the shared table; output and errors are compared whole, so an empty string means that
// the stream must stay silent.
struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string output;  // "help": the help text, checked on its own
    std::string errors;
};

// Arguments the program answers without taking a terminal over.
const std::vector<Case>& cases() {
    // Built on the first call, when a test is already running and UsageLine has been constructed.
    // The near misses --hel and --helpx show that options are neither abbreviated nor matched by
    // prefix, and an empty argument is rejected like any other, named as ''.
    static const std::vector<Case> Table{
        {{"--help"}, 0, "help", ""},
        {{"--version"}, 0, "cascadix " CASCADIX_VERSION "\n", ""},
        {{"-h"}, 0, "help", ""},
        {{"-V"}, 0, "cascadix " CASCADIX_VERSION "\n", ""},
        {{"-v"}, 2, "", badArgument("-v")},
        {{"-h", "-V"}, 2, "", badArgument("-V")},
        {{"--table", "-h"}, 2, "", badArgument("-h")},
        {{"--helpx"}, 2, "", badArgument("--helpx")},
        {{"--hel"}, 2, "", badArgument("--hel")},
        {{"--version=2"}, 2, "", badArgument("--version=2")},
        {{"--"}, 2, "", badArgument("--")},
        {{""}, 2, "", badArgument("")},
        {{"--help", "extra"}, 2, "", badArgument("extra")},
        {{"--version", "--help"}, 2, "", badArgument("--help")},
        {{"run", "--help"}, 2, "", badArgument("run")},
    };
    return Table;
}

// The help as a user reads it: the usage line first, then lines that fit an
// 80-column terminal and say which keys, which terminal and which statuses.
::testing::AssertionResult isHelp(const std::string& text) {
    // UsageLine already ends its last line, so the added line end demands an empty line between
    // the usage and the rest of the help.
    if (!text.starts_with(UsageLine + "\n")) {
        return ::testing::AssertionFailure() << "does not start with the usage line: " << text;
    }
    // Needs its own check, because getline below returns the same last line whether or not a line
    // end follows it.
    if (!text.ends_with("\n")) {
        return ::testing::AssertionFailure() << "no line end at the end";
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Counts bytes, which equal columns only because the next loop refuses everything but
        // ASCII. A line of 79 passes and one of 80 fails.
        if (line.size() > 79) {
            return ::testing::AssertionFailure() << "wider than 79 columns: " << line;
        }
        for (const char ch : line) {
            // Holds for either signedness of char: a UTF-8 byte such as 0xC3 is negative where
            // char is signed and fails the first test, or is 195 and fails the second. Tabs and
            // DEL are refused as well.
            if (ch < 32 || ch >= 127) {
                return ::testing::AssertionFailure() << "not plain ASCII: " << line;
            }
        }
    }
    // Each entry may occur anywhere in the text. The blanks around 0, 1 and 2 keep a digit inside
    // a longer number such as 130 from counting as that exit status.
    for (const std::string_view word : {"Esc",
                                        "Space",
                                        "Right arrow",
                                        "Backspace",
                                        "Left arrow",
                                        "80 columns",
                                        "25 rows",
                                        "UTF-8",
                                        "-h, --help",
                                        "-V, --version",
                                        "--predict",
                                        "--start STEP",
                                        "--table",
                                        "--palette NAME",
                                        "--output FILE",
                                        "vcd (a value",
                                        "one time unit to a step",
                                        "  0 ",
                                        "  1 ",
                                        "  2 ",
                                        "129",
                                        "130",
                                        "131",
                                        "143",
                                        "SIGQUIT"}) {
        if (text.find(word) == std::string::npos) {
            return ::testing::AssertionFailure() << "does not name \"" << word << "\"";
        }
    }
    return ::testing::AssertionSuccess();
}

void expectOutput(const std::string& output, const Case& c) {
    if (c.output == "help") {
        EXPECT_TRUE(isHelp(output));
    } else {
        EXPECT_EQ(output, c.output);
    }
}

TEST(CommandLineOfTheProgram, AnswersOnPipesWithoutNeedingATerminal) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const PlainRun run = runOnPipes(c.arguments);
        EXPECT_EQ(run.status.shellStatus(), c.status);
        expectOutput(run.output, c);
        EXPECT_EQ(run.errors, c.errors);
    }
}

// Without arguments, or with only the options of a run, the program runs,
// which needs a terminal.
TEST(CommandLineOfTheProgram, WithoutArgumentsNeedsATerminal) {
    // All of these are valid, so the error is the missing terminal and no usage text follows,
    // although the status is 2 as for a bad argument.
    const std::vector<std::string> runs[] = {
        {}, {"--predict"}, {"--start", "8"}, {"--start=62", "--predict"}, {"--start", "0"}};
    for (const auto& arguments : runs) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const PlainRun run = runOnPipes(arguments);
        EXPECT_EQ(run.status.shellStatus(), 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "cascadix: standard input is not a terminal\n");
    }
}

TEST(CommandLineOfTheProgram, AnswersOnATerminalWithoutTouchingIt) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        PtySession session(Program, c.arguments);
        const auto status = session.waitExit();
        // Has to be an ASSERT, as the status is dereferenced next; a program that hangs therefore
        // ends the test and the remaining cases are not tried.
        ASSERT_TRUE(status.has_value()) << "still running: " << session.screen().rowText(1);
        EXPECT_EQ(status->shellStatus(), c.status);
        if (!c.errors.empty()) {
            // The error text may still be on its way when the exit is seen. The result of the wait
            // is ignored because the comparison below reports text that is short, and text that is
            // too long ends the wait as well.
            session.waitFor([&](const EmulatedTerminal&) {
                return session.errorOutput().size() >= c.errors.size();
            });
        }
        EXPECT_EQ(session.errorOutput(), c.errors);
        // The terminal's own line discipline adds the carriage returns.
        expectOutput(withoutCarriageReturns(session.output()), c);
        EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << "no escape sequences";
        EXPECT_EQ(session.modes(), session.modesBefore())
            << "now " << describe(session.modes()) << "\nbefore "
            << describe(session.modesBefore());
        // O_NONBLOCK belongs to the open file description, not to the process, so a program that
        // left it set on an inherited terminal would pass it on to its parent.
        EXPECT_EQ(session.modes().statusFlags & O_NONBLOCK,
                  session.modesBefore().statusFlags & O_NONBLOCK);
    }
}

TEST(CommandLineOfTheProgram, FailsWhenItsAnswerCannotBeWritten) {
    for (const char* option : {"--version", "--help"}) {
        // Every write to /dev/full fails with "no space left on device". Standard error still goes
        // to its pipe, so the message can be read.
        const PlainRun run = runOnPipes({option}, "/dev/full");
        EXPECT_EQ(run.status.shellStatus(), 1) << option;
        EXPECT_EQ(run.errors, "cascadix: cannot write to standard output\n") << option;
    }
}

// --lang auto reads the user's language from the environment as gettext
// does; without --lang the program reads none of it.  The title's prompt,
// row 25, tells which language the screen is in.
TEST(CommandLineOfTheProgram, LangAutoTakesTheEnvironmentsLanguage) {
    const std::string english = "Press: Esc key to Exit, any other key to continue....";
    const std::string german = "Taste drücken: Esc zum Beenden, jede andere zum Weitermachen....";
    const std::string french = "Appuyez : Échap pour quitter, autre touche pour continuer....";
    struct Case {
        std::vector<std::string> environment;
        std::vector<std::string> arguments;
        std::string prompt;
    };
    const std::vector<std::string> autoTitle{"--lang", "auto", "--screen", "title"};
    // The rows fix the precedence LANGUAGE, LC_ALL, LC_MESSAGES, LANG, with empty variables passed
    // over. LANGUAGE is a list: pt_BR:de skips the unsupported pt_BR and gives German. Only the
    // language part counts, so de_AT gives German and fr_CA French, and an unsupported language
    // falls back to English. The last two rows show the environment ignored without --lang and
    // under an explicit --lang fr.
    const Case cases[] = {
        {{}, autoTitle, english},
        {{"LANG=de_DE.UTF-8"}, autoTitle, german},
        {{"LANG=de_DE.UTF-8", "LC_MESSAGES=fr_FR.UTF-8"}, autoTitle, french},
        {{"LC_MESSAGES=fr_FR.UTF-8", "LC_ALL=de_AT.UTF-8"}, autoTitle, german},
        {{"LC_ALL=de_DE.UTF-8", "LANGUAGE=fr"}, autoTitle, french},
        {{"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=fr_CA.UTF-8"}, autoTitle, french},
        {{"LANGUAGE=pt_BR:de"}, autoTitle, german},
        {{"LANG=pt_BR.UTF-8"}, autoTitle, english},
        {{"LANG=C.UTF-8"}, autoTitle, english},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=fr"}, {"--screen", "title"}, english},
        {{"LANG=de_DE.UTF-8"}, {"--lang", "fr", "--screen", "title"}, french},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.environment) + " " +
                     ::testing::PrintToString(c.arguments));
        PlainRunOptions options{c.arguments, PlainInput::Null};
        options.environment = c.environment;
        options.environment.push_back("TERM=xterm-256color");
        const PlainRun run = runWithoutTerminal(CASCADIX_PROGRAM, options);
        EXPECT_EQ(run.status.shellStatus(), 0) << run.errors;
        // Starts the search before the final line end, so it finds the one that closes row 24: in
        // "ab\ncd\n", of size 6, the search from 4 finds 2 and the text from 3 is "cd\n". With no
        // earlier line end, npos + 1 wraps to 0 and the whole output is compared, so empty output
        // fails the check instead of throwing.
        const std::size_t lastLine = run.output.rfind('\n', run.output.size() - 2);
        // The prompt begins after the same 12 blanks in each language, and no blanks may trail it.
        EXPECT_EQ(run.output.substr(lastLine + 1), "            " + c.prompt + "\n");
    }
}

}  // namespace
}  // namespace cascadix
