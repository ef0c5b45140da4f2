// The options of a run as the command line passes them on: predict mode and
// the start step, each alone or both, in either spelling and order; the
// exports' output file.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cascadix {
namespace {

TEST(CommandLine, PassesTheRunOptionsOn) {
    struct Case {
        std::vector<std::string_view> arguments;
        RunOptions run;
    };
    const Case cases[] = {
        {{}, {}},
        {{"--predict"}, {.predict = true, .startStep = std::nullopt}},
        {{"--start", "8"}, {.predict = false, .startStep = 8}},
        {{"--start=0"}, {.predict = false, .startStep = 0}},
        {{"--start", "62", "--predict"}, {.predict = true, .startStep = 62}},
        {{"--predict", "--start=007"}, {.predict = true, .startStep = 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLineAnswer answer = interpretCommandLine(c.arguments);
        EXPECT_TRUE(answer.runProgram);
        EXPECT_EQ(answer.run, c.run);
        EXPECT_EQ(answer.errors, "");
        EXPECT_FALSE(answer.outputFile.has_value());
    }
}

TEST(CommandLine, AnExportWithOutputNamesItsFile) {
    const std::vector<std::string_view> arguments{"--table", "--output", "steps.csv"};
    const CommandLineAnswer answer = interpretCommandLine(arguments);
    EXPECT_FALSE(answer.runProgram);
    EXPECT_EQ(answer.exitStatus, 0);
    EXPECT_EQ(answer.outputFile, std::optional<std::string>("steps.csv"));
    EXPECT_TRUE(answer.output.starts_with("step,clock,")) << answer.output.substr(0, 40);
}

}  // namespace
}  // namespace cascadix
