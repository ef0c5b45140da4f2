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

// Gives argument lists to interpretCommandLine and checks the answer it returns: whether the
// program is to run, with which options, and which output, errors and exit status go with it. Most
// cases stand in tables, and the trace prints the arguments of the row that failed. The language
// tests also pass in a lookup function that counts its calls. The chosen language is state shared
// by the whole process, so those tests set it back to English.
TEST(CommandLine, PassesTheRunOptionsOn) {
    struct Case {
        std::vector<std::string_view> arguments;
        RunOptions run;
    };
    // Step 0 is a real start step and differs from giving none, and "007" is read as the decimal
    // number 7.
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

// An export does not start the program: its text comes back in output, with the file name beside
// it.
TEST(CommandLine, AnExportWithOutputNamesItsFile) {
    const std::vector<std::string_view> arguments{"--table", "--output", "steps.csv"};
    const CommandLineAnswer answer = interpretCommandLine(arguments);
    EXPECT_FALSE(answer.runProgram);
    EXPECT_EQ(answer.exitStatus, 0);
    EXPECT_EQ(answer.outputFile, std::optional<std::string>("steps.csv"));
    // Only the start of the header is compared, and a failure prints 40 characters instead of the
    // whole table.
    EXPECT_TRUE(answer.output.starts_with("step,clock,")) << answer.output.substr(0, 40);
}

// --lang anywhere among the others, in both spellings; auto asks the
// system, and nothing else does; a bad value names the languages there are.
class CommandLineLanguage : public ::testing::Test {
  protected:
    // Runs even when a check has failed, so a language chosen by one test does not reach the next.
    void TearDown() override { setLanguage(Language::English); }
    static int gAsked;
    // Static, so that it can be passed as a plain function without an object; the counter has to
    // be static for the same reason. No case below names Italian in its arguments, so that
    // language can only have come from this call.
    static Language italian() {
        ++gAsked;
        return Language::Italian;
    }
};
int CommandLineLanguage::gAsked = 0;

TEST_F(CommandLineLanguage, ChoosesTheLanguageOfEveryAnswer) {
    struct Case {
        std::vector<std::string_view> arguments;
        Language language;
        int asked;  // times the system was asked for the user's language
        bool runs;
    };
    const Case cases[] = {
        {{"--lang", "de"}, Language::German, 0, true},
        {{"--predict", "--lang=fr"}, Language::French, 0, true},
        {{"--lang", "es", "--screen", "10"}, Language::Spanish, 0, false},
        {{"--help", "--lang", "en"}, Language::English, 0, false},
        {{"--lang", "auto", "--start", "3"}, Language::Italian, 1, true},
        {{"--screen", "title"}, Language::English, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        // Needed in each round: the case after "auto" gives no language and expects English, but
        // would otherwise still find Italian.
        setLanguage(Language::English);
        gAsked = 0;
        const CommandLineAnswer answer = interpretCommandLine(c.arguments, System::Posix, italian);
        EXPECT_EQ(answer.errors, "");
        EXPECT_EQ(answer.runProgram, c.runs);
        EXPECT_EQ(currentLanguage(), c.language);
        EXPECT_EQ(gAsked, c.asked);
    }
    setLanguage(Language::English);
    // Here --lang comes after the export it applies to, so the export must not be drawn until all
    // the arguments have been read.
    const std::vector<std::string_view> export10{"--screen", "10", "--lang", "de"};
    EXPECT_NE(interpretCommandLine(export10).output.find("Takte  : 3"), std::string::npos)
        << "the export is drawn in the language";
}

TEST_F(CommandLineLanguage, RefusesWhatIsNoLanguage) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string problem;
    };
    // Codes count in lower case only, an empty value is a different error from a missing one, and
    // a repeated option is refused even though both values are good.
    const Case cases[] = {
        {{"--lang", "pt"}, "option '--lang' takes en, de, es, fr, it or auto, not 'pt'"},
        {{"--lang=DE"}, "option '--lang' takes en, de, es, fr, it or auto, not 'DE'"},
        {{"--lang="}, "option '--lang' takes en, de, es, fr, it or auto, not ''"},
        {{"--lang"}, "option '--lang' needs a value"},
        {{"--lang", "de", "--lang", "fr"}, "option '--lang' given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const CommandLineAnswer answer = interpretCommandLine(c.arguments, System::Posix, italian);
        EXPECT_FALSE(answer.runProgram);
        EXPECT_EQ(answer.exitStatus, UsageStatus);
        // Fixes the first line of the errors only; more text may follow it.
        EXPECT_TRUE(answer.errors.starts_with("cascadix: " + c.problem + "\n")) << answer.errors;
        // A refused command line must not change the language, not even when a valid "de" came
        // before the fault.
        EXPECT_EQ(currentLanguage(), Language::English);
    }
}

}  // namespace
}  // namespace cascadix
