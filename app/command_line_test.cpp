// The command line: what each argument list runs or prints, with which status,
// and that the help text says what a user needs and fits a terminal.
#include "command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace cascadix {
namespace {

using Arguments = std::vector<std::string_view>;

// exitStatus is left unchecked because it has a meaning only when the program is not run.
TEST(CommandLine, NoArgumentsRunsTheProgramAndPrintsNothing) {
    const CommandLineAnswer answer = interpretCommandLine(Arguments{});
    EXPECT_TRUE(answer.runProgram);
    EXPECT_EQ(answer.output, "");
    EXPECT_EQ(answer.errors, "");
}

TEST(CommandLine, HelpAndVersionPrintToStandardOutputAndSucceed) {
    struct Case {
        Arguments arguments;
        std::string output;
    };
    // Built from the macro rather than from versionText(), so that the function can be checked
    // against it below.
    const std::string version = std::string("cascadix ") + CASCADIX_VERSION + "\n";
    for (const Case& c :
         {Case{{"--help"}, std::string(helpText())}, Case{{"--version"}, version}}) {
        SCOPED_TRACE(c.arguments[0]);
        const CommandLineAnswer answer = interpretCommandLine(c.arguments);
        EXPECT_FALSE(answer.runProgram);
        EXPECT_EQ(answer.exitStatus, 0);
        EXPECT_EQ(answer.output, c.output);
        EXPECT_EQ(answer.errors, "");
    }
    EXPECT_EQ(versionText() + "\n", version);
}

// Compares the whole error text, so the wording, the quotes and the line ends are all fixed by
// this test.
TEST(CommandLine, AnythingElseNamesTheArgumentAndPrintsTheUsageLineToStandardError) {
    struct Case {
        Arguments arguments;
        std::string_view named;
    };
    // The first rows show that near misses and abbreviations are not accepted, and that
    // "--version" takes no "=" value. An empty argument is still an argument and is named as ''.
    // The last three show which one is blamed: the companion of a leading --help or --version, or
    // else the first argument that is not understood.
    const Case cases[] = {
        {{"-h"}, "-h"},
        {{"--helpx"}, "--helpx"},
        {{"--hel"}, "--hel"},
        {{"help"}, "help"},
        {{"--version=2"}, "--version=2"},
        {{"--"}, "--"},
        {{""}, ""},
        {{"--help", "extra"}, "extra"},
        {{"--version", "--help"}, "--help"},
        {{"x", "--help"}, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLineAnswer answer = interpretCommandLine(c.arguments);
        EXPECT_FALSE(answer.runProgram);
        EXPECT_EQ(answer.exitStatus, UsageStatus);
        EXPECT_EQ(answer.output, "");
        EXPECT_EQ(answer.errors, "cascadix: unexpected argument '" + std::string(c.named) + "'\n" +
                                     std::string(usageLine()) + "\n");
    }
    EXPECT_EQ(UsageStatus, 2);
}

TEST(CommandLine, ReadsMainsArgumentsAfterTheProgramName) {
    const char* const run[] = {"/usr/bin/cascadix", nullptr};
    EXPECT_TRUE(interpretCommandLine(1, run).runProgram);
    // With argc 2 only index 1 is read. Were the program name read too, "cascadix" would be an
    // unexpected argument and the output would be empty.
    const char* const version[] = {"cascadix", "--version", nullptr};
    EXPECT_EQ(interpretCommandLine(2, version).output, versionText() + "\n");
    const char* const wrong[] = {"--version", "--bogus", nullptr};
    EXPECT_EQ(interpretCommandLine(2, wrong).exitStatus, UsageStatus)
        << "the program name itself is never read as an option";
}

TEST(CommandLine, HelpTextStartsWithTheUsageLineAndFitsAnEightyColumnTerminal) {
    const std::string help(helpText());
    // The extra character takes in the line end, so the usage text must end where its last line
    // does in the help.
    EXPECT_EQ(help.substr(0, usageLine().size() + 1), std::string(usageLine()) + "\n");
    ASSERT_EQ(help.back(), '\n');
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // getline has removed the line end, so this is the bare length: 79 leaves one of the 80
        // columns free.
        EXPECT_LE(line.size(), 79u) << line;
        // Allowing only printable ASCII, 32 to 126, also makes the byte count above equal to the
        // columns used; a tab or a UTF-8 character would break that.
        for (const char ch : line) {
            EXPECT_TRUE(ch >= 32 && ch < 127) << line;
        }
    }
}

TEST(CommandLine, HelpTextNamesTheKeysTheTerminalAndTheExitStatuses) {
    const std::string_view help = helpText();
    // The blanks around 0, 1 and 2 tie the search to the indented rows of the status list; a bare
    // digit would also be found in text such as "80 columns".
    for (const std::string_view word :
         {"Esc", "Space", "Right arrow", "Backspace", "Left arrow", "80 columns", "25 rows",
          "UTF-8", "--help", "--version", "  0 ", "  1 ", "  2 ", "129", "130", "131", "143"}) {
        EXPECT_NE(help.find(word), std::string_view::npos) << word;
    }
}

}  // namespace
}  // namespace cascadix
