// The Windows program under wine on a pseudo-terminal: wine's console shows
// the cells the program writes with the console API, so the same screens as
// on the terminal must appear there, cell by cell: the title, step 0, steps
// forward and back, the last step and the wrap, the title again and out; the
// exit status, the screen left behind and the terminal's modes after it; NUL
// taken as Ctrl+@, as on a terminal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "screen/cp437.h"
#include "support/key_bytes.h"
#include "support/pty_session.h"
#include "support/screen_dump.h"
#include "support/screen_match.h"

namespace cascadix {
namespace {

using namespace testing;

// Wine's first start in a fresh prefix and its console take a while.
constexpr Timeout WineTimeout = 30s;

// Wine's console shows Normal in the terminal's own colours, sets no cursor
// shape and drops the bell.
constexpr MatchOptions WineConsole{
    .cursorShape = false, .normalInDefaultColours = true, .bells = false};

// Wine's console writes to its terminal in the locale's encoding, so the
// terminal gets a UTF-8 one.
const std::vector<std::string> WineEnvironment = {"LANG=C.UTF-8",
                                                  "TERM=xterm-256color",
                                                  "PATH=/usr/bin:/bin",
                                                  std::string("HOME=") + WINE_HOME,
                                                  std::string("WINEPREFIX=") + WINE_PREFIX,
                                                  "WINEDEBUG=-all"};

SpawnOptions wineOptions() {
    SpawnOptions options;
    options.environment = WineEnvironment;
    return options;
}

TextScreen golden(const char* name) {
    const auto screen = screen_dump::readGoldenScreen(name);
    EXPECT_TRUE(screen.has_value()) << name;
    return screen.value_or(TextScreen{});
}

// A row as a display shows it: Hidden cells blank, trailing blanks dropped.
std::string shownText(const TextScreen& screen, int row) {
    std::string text;
    for (int c = 1; c <= TextScreen::Columns; ++c) {
        const Cell cell = screen.cell(row, c);
        const bool hidden = cell.attribute.foreground == cell.attribute.background;
        text += hidden ? std::string_view(" ") : glyphUtf8(cell.character);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The program's way out under wine: wine's console gives the terminal its
// modes back from a process of its own, which may finish a moment after the
// program has ended; the rest is checked as for the Linux program.
std::string wineLeftAsFound(PtySession& session) {
    if (session.waitExit(WineTimeout)) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!(session.modes() == session.modesBefore()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
    }
    return leftAsFound(session, WineTimeout);
}

void expectScreen(PtySession& session, const TextScreen& expected, const std::string& what) {
    EXPECT_EQ(awaitModel(session, expected, WineTimeout, WineConsole), "") << what;
}

void expectRows(PtySession& session, const std::vector<std::pair<int, std::string>>& rows,
                const std::string& what) {
    for (const auto& [row, text] : rows) {
        EXPECT_TRUE(session.waitForText(row, text, WineTimeout))
            << what << ": row " << row << " shows \"" << session.screen().rowText(row)
            << "\", expected \"" << text << "\"";
    }
}

TEST(WindowsProgram, EveryScreenOfAWalkThroughAndTheConsoleHandedBack) {
    PtySession session(WINE, {CASCADIX_WINDOWS_EXE}, wineOptions());
    expectScreen(session, golden("title_screen.txt"), "title");

    session.send("x");  // any key but Esc enters the main phase
    const TextScreen step0 = golden("main_screen_step0.txt");
    expectScreen(session, step0, "step 0");

    // One step forward with Right arrow: the reverse-video bar of the timing
    // diagram moves from column 11 to column 12.  One back with Backspace as
    // DEL: it is in column 11 again, and the circuit and the readout are
    // those of step 0.
    const auto barIn = [](int column) {
        return [column](const EmulatedTerminal& t) {
            return t.cell(1, column).background == Reverse.background;
        };
    };
    session.send(key::Right.sent);
    EXPECT_TRUE(session.waitFor(barIn(12), WineTimeout)) << "step 1";
    session.send(key::BackspaceAsDel.sent);
    EXPECT_TRUE(session.waitFor(barIn(11), WineTimeout)) << "back to step 0";
    std::vector<std::pair<int, std::string>> circuit;
    for (int row = 11; row <= TextScreen::Rows; ++row) {
        circuit.emplace_back(row, shownText(step0, row));
    }
    expectRows(session, circuit, "back to step 0");

    // Forward to the last step with Space and Right arrow in turn.
    std::string forward;
    for (int step = 1; step <= 62; ++step) {
        forward += step % 2 ? key::Space.sent : key::Right.sent;
    }
    session.send(forward);
    expectScreen(session, golden("main_screen_step62.txt"), "step 62");

    // One more wraps the count (its beep does not reach the terminal under
    // wine): the diagram is hidden again but for step 1.
    session.send(key::Space.sent);
    expectRows(session, {{1, "          ─┐"}, {2, "    Clock  └"}, {15, " Clock  : 1 "}},
               "after the wrap");
    session.send("q");  // not a command: a beep and nothing else

    session.send(key::Esc.sent);  // a whole key: no delay on the console
    expectScreen(session, golden("title_screen.txt"), "title again");
    session.send(key::Esc.sent);
    EXPECT_EQ(wineLeftAsFound(session), "");
}

// A terminal sends NUL for Ctrl+@, Ctrl+2 and Ctrl+Space alike; wine's console
// makes a Ctrl+2 key record of it, and the program takes it as Ctrl+@, as the
// terminal's decoder does, never as Space: no step.  The Right arrow after it
// is the only step, to step 1.
TEST(WindowsProgram, NulIsCtrlAtAndNoStep) {
    PtySession session(WINE, {CASCADIX_WINDOWS_EXE}, wineOptions());
    expectScreen(session, golden("title_screen.txt"), "title");
    session.send("x");
    expectScreen(session, golden("main_screen_step0.txt"), "step 0");
    session.send(std::string(1, '\0') + key::Right.sent);
    EXPECT_TRUE(session.waitForText(15, " Clock  : 1 ", WineTimeout)) << "step 1";
    const auto step = [&session] {
        for (int column = 11; column <= 73; ++column) {
            if (session.screen().cell(1, column).background == Reverse.background) {
                return column - 11;
            }
        }
        return -1;
    };
    EXPECT_TRUE(session.waitFor([&](const EmulatedTerminal&) { return step() == 1; }, WineTimeout))
        << "the bar stands at step " << step();
    session.send(key::Esc.sent);
    expectScreen(session, golden("title_screen.txt"), "title again");
    session.send(key::Esc.sent);
    EXPECT_EQ(wineLeftAsFound(session), "");
}

// Started on a terminal smaller than the screen, which wine's console takes
// as the size of its window: the notice, centred, with the sizes and a hint.
TEST(WindowsProgram, ASmallWindowShowsTheNotice) {
    SpawnOptions options = wineOptions();
    options.rows = 20;
    options.columns = 60;
    PtySession session(WINE, {CASCADIX_WINDOWS_EXE}, options);
    const std::string rows[] = {std::string(21, ' ') + "Terminal too small",
                                std::string(19, ' ') + "need 80x25, have 60x20",
                                std::string(11, ' ') + "Enlarge the window to at least 80x25."};
    const bool shown = session.waitFor(
        [&](const EmulatedTerminal& t) {
            for (int r = 1; r <= t.rows(); ++r) {
                const std::string want = r >= 10 && r <= 12 ? rows[r - 10] : "";
                if (t.rowText(r) != want) {
                    return false;
                }
            }
            return true;
        },
        WineTimeout);
    EXPECT_TRUE(shown) << session.screen().rowText(10) << "\n"
                       << session.screen().rowText(11) << "\n"
                       << session.screen().rowText(12);
    session.send(key::Esc.sent);  // the title screen takes keys all the same
    EXPECT_EQ(wineLeftAsFound(session), "");
}

std::string goldenExport(const char* name) {
    std::ifstream file(std::filesystem::path(CASCADIX_GOLDEN_DIR) / "export" / name,
                       std::ios::binary);
    EXPECT_TRUE(file.is_open()) << name;
    return {std::istreambuf_iterator<char>(file), {}};
}

// An export typed at a prompt in a console window: the console takes the
// text as UTF-16, so every box and block glyph shows as itself whatever the
// console's code page (written as bytes, each would show as two or three
// characters of that code page).
TEST(WindowsProgram, AnExportInAConsoleShowsEveryGlyph) {
    SpawnOptions options = wineOptions();
    options.rows = 30;  // room for the 25 lines and the prompt after them
    PtySession session(WINE, {CASCADIX_WINDOWS_EXE, "--screen", "5"}, options);
    std::istringstream lines(goldenExport("step5.txt"));
    std::vector<std::pair<int, std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
        rows.emplace_back(static_cast<int>(rows.size()) + 1, line);
    }
    ASSERT_EQ(rows.size(), 25U);
    expectRows(session, rows, "--screen 5 in a console");
}

// --help (also as "/?"), --version and a bad argument are answered on pipes
// as on a terminal, word for word as the Linux program answers them, and
// an export redirected to a file or a pipe is the very bytes the Linux
// program writes: no CR before each LF.  Without a console on standard input
// or output the program says so and ends with status 2.
TEST(WindowsProgram, CommandLineAndOutputsThatAreNoConsole) {
    const auto onLinux = [](const char* argument) {
        return runWithoutTerminal(CASCADIX_PROGRAM,
                                  {.arguments = {argument}, .input = PlainInput::Null});
    };
    // The help is the Linux program's up to its exit statuses but for where
    // --lang auto looks (the user's display languages, not the environment);
    // the exit statuses are the console's own, with no signals.
    std::string linuxHelp = onLinux("--help").output;
    const std::string linuxSource =
        "                  it (the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG set);\n";
    ASSERT_NE(linuxHelp.find(linuxSource), std::string::npos) << linuxHelp;
    linuxHelp.replace(linuxHelp.find(linuxSource), linuxSource.size(),
                      "                  it (the first translated of the user's display "
                      "languages);\n");
    const std::size_t exits = linuxHelp.find("\nExit status:\n");
    ASSERT_NE(exits, std::string::npos) << linuxHelp;
    const std::string help =
        linuxHelp.substr(0, exits) +
        "\nExit status:\n"
        "  0    left with Esc at the title screen, the input ended, or the answer\n"
        "       printed\n"
        "  1    an internal error, or the output could not be written\n"
        "  2    standard input or output is not a console, or a bad argument\n"
        "On a console also:\n"
        "  129  the console went away: its input or output failed\n"
        "Ctrl+Break does nothing. Closing the console window, signing out or\n"
        "shutting down ends the program as Windows ends any console program, with\n"
        "status 0xC000013A.\n";
    ASSERT_NE(linuxHelp.find("SIGQUIT"), std::string::npos);
    const std::string badArgument = onLinux("-x").errors;
    ASSERT_TRUE(badArgument.starts_with("cascadix: unexpected argument '-x'\nusage: cascadix"))
        << badArgument;
    const struct {
        std::vector<std::string> arguments;
        PlainInput input;
        int status;
        std::string output;
        std::string errors;
    } cases[] = {
        {{"--help"}, PlainInput::Null, 0, help, ""},
        {{"/?"}, PlainInput::Null, 0, help, ""},
        {{"--screen", "37", "--format", "svg"},
         PlainInput::Null,
         0,
         goldenExport("step37.svg"),
         ""},
        {{"--timing"}, PlainInput::Null, 0, goldenExport("timing.json"), ""},
        {{"--version"}, PlainInput::Null, 0, "cascadix " CASCADIX_VERSION "\n", ""},
        {{"-h"}, PlainInput::Null, 0, help, ""},
        {{"-V"}, PlainInput::Null, 0, "cascadix " CASCADIX_VERSION "\n", ""},
        {{"-x"}, PlainInput::Null, UsageStatus, "", badArgument},
        {{},
         PlainInput::Null,
         UsageStatus,
         "",
         "cascadix: standard input is not a console\n"
         "Run it in Command Prompt, PowerShell or Windows Terminal,\n"
         "or in Git Bash's mintty through winpty: winpty ./cascadix.exe\n"},
        {{}, PlainInput::Terminal, UsageStatus, "", "cascadix: standard output is not a console\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        std::vector<std::string> arguments{CASCADIX_WINDOWS_EXE};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const PlainRun run = runWithoutTerminal(WINE, {.arguments = arguments,
                                                       .input = c.input,
                                                       .timeout = WineTimeout,
                                                       .environment = WineEnvironment});
        EXPECT_EQ(run.status.shellStatus(), c.status);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.errors, c.errors);
    }
}

// --output under wine: the file gets the very bytes the Linux program writes
// on standard output, and an existing file is replaced whole, with nothing
// left beside it.
TEST(WindowsProgram, OutputWritesTheLinuxProgramsBytesToTheFile) {
    char pattern[] = "/tmp/cascadix-wine-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path file = folder / "steps.csv";
    std::ofstream(file, std::ios::binary) << std::string(50000, 'x');
    for (const std::vector<std::string>& exportArguments :
         {std::vector<std::string>{"--table"},
          std::vector<std::string>{"--screen", "37", "--format", "svg", "--palette", "light"}}) {
        SCOPED_TRACE(::testing::PrintToString(exportArguments));
        const PlainRun linux = runWithoutTerminal(
            CASCADIX_PROGRAM, {.arguments = exportArguments, .input = PlainInput::Null});
        std::vector<std::string> arguments{CASCADIX_WINDOWS_EXE};
        arguments.insert(arguments.end(), exportArguments.begin(), exportArguments.end());
        arguments.insert(arguments.end(), {"--output", "Z:" + file.string()});
        const PlainRun run = runWithoutTerminal(WINE, {.arguments = arguments,
                                                       .input = PlainInput::Null,
                                                       .timeout = WineTimeout,
                                                       .environment = WineEnvironment});
        EXPECT_EQ(run.status.shellStatus(), 0) << run.errors;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "");
        std::ifstream written(file, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(written), {}) == linux.output);
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
            ++entries;
        }
        EXPECT_EQ(entries, 1U) << "no temporary file left";
    }
    std::filesystem::remove_all(folder);
}

// Wine's console puts the terminal into raw mode a moment after the first
// screen shows: a key sent before that is echoed by the terminal itself
// ("^[" for Esc) into a cell the program thinks blank.  A program that starts
// on the counter screen gets its first key that soon, so its tests wait.
void awaitRawInput(PtySession& session) {
    const auto deadline = std::chrono::steady_clock::now() + WineTimeout;
    while ((session.modes().settings.c_lflag & ECHO) != 0 &&
           std::chrono::steady_clock::now() < deadline) {
        session.pump(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(session.modes().settings.c_lflag & ECHO, 0U) << "the terminal still echoes";
}

// Predict mode and a start step in the console: step 62's screen as the
// golden file has it, then a guess that wraps the count; and at the ripple
// from 7 to 8 a wrong guess and a right one, a step without a guess, and the
// tally started afresh after the title.  Wine's console drops the beeps, so
// the row's words are what is checked here (the beeps are on the terminal's
// and the page's tests).
TEST(WindowsProgram, PredictModeAndAStartStepInTheConsole) {
    const std::string circuit = "       0 ┘ ";  // row 24, columns 1 to 11
    const std::string question = "What will the readout show next? Type 0-F.";
    {
        PtySession session(WINE, {CASCADIX_WINDOWS_EXE, "--start", "62"}, wineOptions());
        expectScreen(session, golden("main_screen_step62.txt"), "--start 62");
        awaitRawInput(session);
        session.send(key::Esc.sent);
        expectScreen(session, golden("title_screen.txt"), "Esc: the title");
        session.send(key::Esc.sent);
        EXPECT_EQ(wineLeftAsFound(session), "");
    }
    PtySession session(WINE, {CASCADIX_WINDOWS_EXE, "--predict", "--start=28"}, wineOptions());
    expectRows(session, {{12, " Binary : 0111"}, {24, circuit + question}}, "step 28");
    awaitRawInput(session);
    session.send("8");
    expectRows(session,
               {{24, circuit + "No. You said 8: it shows 0, rippling to 8. Right: 0 of 1."}},
               "step 29");
    session.send("8");
    expectRows(session, {{24, circuit + "Yes. You said 8: it shows 8. Right: 1 of 2."}}, "step 30");
    session.send(key::Right.sent);
    expectRows(session, {{24, circuit + question + " Right: 1 of 2."}}, "step 31, no guess");
    session.send(key::Esc.sent);
    expectScreen(session, golden("title_screen.txt"), "Esc: the title");
    session.send("x");
    expectRows(session, {{15, " Clock  : 0 "}, {24, circuit + question}}, "step 0 from the title");
    EXPECT_EQ(session.screen().rowText(24), circuit + question) << "no tally after the title";
    session.send(key::Esc.sent);
    expectScreen(session, golden("title_screen.txt"), "the title again");
    session.send(key::Esc.sent);
    EXPECT_EQ(wineLeftAsFound(session), "");
}

}  // namespace
}  // namespace cascadix
