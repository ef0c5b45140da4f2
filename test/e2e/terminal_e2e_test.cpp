// The console on a real pseudo-terminal: what the user sees (cells, colours,
// cursor, bells), keys through the terminal's line discipline, resizing, and
// every way out giving the terminal back as it was found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "support/emulated_terminal.h"
#include "support/pty_session.h"
#include "support/screen_match.h"

namespace cascadix {
namespace {

using namespace testing;

// Runs a child process on a pseudo-terminal and checks the emulated screen and terminal modes that
// result, mostly with a small driver that numbers the keys it receives and at the end with the
// real program. A driver test starts the child, asserts that its first frame came, sends keys,
// signals or new sizes through the session, and waits for a condition on the screen before it
// reads cells. The driver's running key count is what most of these waits look for. Tests of an
// exit or a stop first wait for that event and then compare the terminal with its state before the
// start.
constexpr const char* Driver = TERMINAL_DRIVER;
constexpr const char* Program = CASCADIX_PROGRAM;

// The driver, started and showing its first frame.
struct StartedDriver {
    // The session is built in the initialiser list, so the child is already started when the body
    // waits for it. Count 0 marks the frame drawn before any key.
    explicit StartedDriver(const std::vector<std::string>& arguments = {},
                           const SpawnOptions& options = {})
        : session(Driver, arguments, options) {
        ready = session.waitFor([](const EmulatedTerminal& s) { return driverShowsCount(s, 0); });
    }
    // Sends a key and waits until the driver has shown it.
    bool key(std::string_view bytes, int countAfter) {
        // `countAfter` is the total since the start, not the number of keys in `bytes`: the second
        // call of a test passes 2. A whole escape sequence counts as one key.
        session.send(bytes);
        return session.waitFor(
            [&](const EmulatedTerminal& s) { return driverShowsCount(s, countAfter); });
    }
    // The row that shows the key received as number `index` (from 0).
    std::string shownKey(int index) const { return session.screen().rowText(index % 24 + 1); }
    PtySession session;
    // Stays false if the first frame never came. Google Test's ASSERT macros cannot be used in a
    // constructor, so each test asserts this itself before going on.
    bool ready = false;
};

// Call this once the child has exited or stopped, since while it runs the terminal is in raw mode.
// The checks are EXPECTs, so one failure does not hide the others.
void expectHandedBack(const PtySession& session) {
    EXPECT_EQ(session.modes(), session.modesBefore())
        << "now " << describe(session.modes()) << "\nbefore " << describe(session.modesBefore());
    // O_NONBLOCK belongs to the open file description, not to the process: left set, it would stay
    // on for other processes sharing that description.
    EXPECT_EQ(session.modes().statusFlags & O_NONBLOCK,
              session.modesBefore().statusFlags & O_NONBLOCK);
    const EmulatedTerminal& s = session.screen();
    // On failure the last 60 bytes of output are printed. The size test keeps the unsigned
    // subtraction from wrapping: with 20 bytes, 20 - 60 would be a huge offset and substr would
    // throw.
    EXPECT_TRUE(s.blank()) << "row 25: " << s.rowText(25) << " colours " << s.cell(25, 1).foreground
                           << "/" << s.cell(25, 1).background << " output "
                           << ::testing::PrintToString(session.output().substr(
                                  session.output().size() > 60 ? session.output().size() - 60 : 0));
    EXPECT_TRUE(s.cursorVisible());
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.cursorShape(), CursorShape::Block) << "the terminal's own shape";
}

TEST(ConsoleOnTerminal, ShowsGlyphsAndExplicitColoursAtTopLeftOfALargerTerminal) {
    SpawnOptions options;
    // Five rows and twenty columns more than the 80x25 screen, so that a write outside it has
    // cells to show up in.
    options.rows = 30;
    options.columns = 100;
    StartedDriver d({}, options);
    ASSERT_TRUE(d.ready) << d.session.screen().rowText(25);
    const EmulatedTerminal& s = d.session.screen();

    // Box glyphs as UTF-8 although the locale is C.
    EXPECT_EQ(s.rowText(25).substr(0, 57), "┌─┐│└┘├┤┼█▄═║╔╗╚╝╟╢");
    const auto normal = s.cell(25, 1);
    EXPECT_EQ(normal.shownForeground(), 7);
    EXPECT_EQ(normal.shownBackground(), 0);
    EXPECT_EQ(s.cell(1, 1).shownForeground(), 7) << "blanks too are light grey on black";
    EXPECT_EQ(s.cell(1, 1).shownBackground(), 0);
    // Columns 30 to 36 hold the seven letters of "Reverse", black on light grey: the normal pair
    // swapped.
    for (int c = 30; c < 37; ++c) {
        EXPECT_EQ(s.cell(25, c).shownForeground(), 0);
        EXPECT_EQ(s.cell(25, c).shownBackground(), 7);
    }
    // rowText counts bytes, cell counts columns. The 19 glyphs take 3 bytes each, 57 in all, and
    // ten one-byte characters fill columns 20 to 29, so byte 67 is column 30.
    EXPECT_EQ(s.rowText(25).substr(57 + 10, 7), "Reverse");
    // Hidden text is a blank on black, not the glyph in black.
    for (int c = 40; c < 47; ++c) {
        EXPECT_EQ(s.cell(25, c).text, " ") << c;
        EXPECT_EQ(s.cell(25, c).shownBackground(), 0) << c;
    }
    // Outside 80x25 the terminal is untouched.
    EXPECT_EQ(s.cell(25, 81), EmulatedCell{});
    EXPECT_EQ(s.cell(26, 1), EmulatedCell{});
    EXPECT_EQ(s.cell(30, 100), EmulatedCell{});
    EXPECT_FALSE(s.cursorVisible());
}

// `shown` is the driver's text for the key: one number for an ordinary key, or 0 and a second
// number for an extended one, such as "0 77" for Right.
struct KeyCase {
    const char* name;
    std::string bytes;
    std::string shown;
};

// Under the line discipline's usual settings Ctrl+C, Ctrl+Z and Ctrl+backslash would raise signals
// and Ctrl+S would hold back output. Here each must arrive as a plain number, with the driver
// still running at the end.
TEST(ConsoleOnTerminal, KeysArriveAsPcCodesAndNoControlKeyStopsAnything) {
    // Ends on 'q' so that a lone ESC is just a key.
    StartedDriver d({"113"});
    ASSERT_TRUE(d.ready);
    // Different bytes may mean one key: DEL and BS both give 8, and arrows come in CSI and SS3
    // forms. The two UTF-8 bytes of e acute become the single code page 437 value 130.
    const std::vector<KeyCase> cases = {
        {"lone ESC", "\x1b", "27"},
        {"DEL", "\x7f", "8"},
        {"BS", "\b", "8"},
        {"Enter", "\r", "13"},
        {"Right CSI", "\x1b[C", "0 77"},
        {"Left SS3", "\x1bOD", "0 75"},
        {"Up", "\x1b[A", "0 72"},
        {"Down", "\x1bOB", "0 80"},
        {"F1", "\x1bOP", "0 59"},
        {"F12", "\x1b[24~", "0 134"},
        {"Home Linux", "\x1b[1~", "0 71"},
        {"Ctrl+C", "\x03", "3"},
        {"Ctrl+Z", "\x1a", "26"},
        {"Ctrl+backslash", "\x1c", "28"},
        {"Ctrl+S", "\x13", "19"},
        {"Ctrl+Q", "\x11", "17"},
        {"e acute", "\xc3\xa9", "130"},
        {"Alt+x", "\x1bx", "0 45"},
        {"Space", " ", "32"},
    };
    int count = 0;
    for (const KeyCase& c : cases) {
        // Waiting for each key before sending the next keeps the lone ESC apart from the bytes
        // after it; sent together they could be read as one key, as ESC and x are for Alt+x.
        ASSERT_TRUE(d.key(c.bytes, count + 1)) << c.name << "\n" << d.session.screen().rowText(25);
        EXPECT_EQ(d.shownKey(count), c.shown) << c.name;
        ++count;
    }
    EXPECT_TRUE(d.session.running());
    d.session.send("q");
    const auto status = d.session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shellStatus(), 0);
}

TEST(ConsoleOnTerminal, KeysTypedAheadAllArriveInOrder) {
    StartedDriver d;
    ASSERT_TRUE(d.ready);
    // Thirty keys in one send: 26 letters, Right, DEL, Left and the digit 0.
    const std::string burst = "abcdefghijklmnopqrstuvwxyz\x1b[C\x7f\x1bOD0";
    d.session.send(burst);
    ASSERT_TRUE(d.session.waitFor([](const EmulatedTerminal& s) {
        return driverShowsCount(s, 30);
    })) << d.session.screen().rowText(25);
    // Keys 22 to 29, counted from 0. Key 22 is 'w', 97 + 22 = 119, and the last is '0', 48.
    const std::vector<std::string> expected = {"119",  "120", "121",  "122",
                                               "0 77", "8",   "0 75", "48"};
    // The driver's 24 key rows are reused in turn, so keys 0 to 5 have been overwritten by keys 24
    // to 29. Keys 22 and 23 are still in rows 23 and 24.
    for (int i = 22; i < 30; ++i) {
        EXPECT_EQ(d.shownKey(i), expected[static_cast<std::size_t>(i - 22)]) << i;
    }
    EXPECT_EQ(d.shownKey(24), "121") << "key 24 wrote over row 1";
}

TEST(ConsoleOnTerminal, BeepIsOneBellAndTheCursorIsAnUnderlineWhileShown) {
    StartedDriver d;
    ASSERT_TRUE(d.ready);
    // This refers to the live screen, so the checks below see the state after the latest key. The
    // bell count adds up over the run, which is why it must still be 1 at the end.
    const EmulatedTerminal& s = d.session.screen();
    ASSERT_TRUE(d.key("b", 1));
    EXPECT_EQ(s.bells(), 1);
    ASSERT_TRUE(d.key("c", 2));
    EXPECT_TRUE(s.cursorVisible());
    EXPECT_EQ(s.cursorRow(), 25);
    EXPECT_EQ(s.cursorColumn(), 75);
    EXPECT_EQ(s.cursorShape(), CursorShape::Underline);
    ASSERT_TRUE(d.key("x", 3));
    EXPECT_FALSE(s.cursorVisible());
    EXPECT_EQ(s.bells(), 1);
}

TEST(ConsoleOnTerminal, SmallTerminalShowsTheSizesAndTheScreenComesBackWhole) {
    StartedDriver d;
    ASSERT_TRUE(d.ready);
    ASSERT_TRUE(d.key("a", 1));
    // Copies all 2000 cells by value, colours included, so `before` stays as it was while the live
    // screen changes.
    auto snapshot = [&] {
        std::vector<EmulatedCell> cells;
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                cells.push_back(d.session.screen().cell(r, c));
            }
        }
        return cells;
    };
    const auto before = snapshot();

    d.session.resize(10, 40);
    // The notice gives columns before rows, the reverse of resize(rows, columns).
    ASSERT_TRUE(d.session.waitForText(6, "need 80x25, have 40x10"))
        << d.session.screen().rowText(6);
    EXPECT_NE(d.session.screen().rowText(5).find("Terminal too small"), std::string::npos);
    // From a single cell, where just "n" fits, and 3x7, where "need 80" does, to sizes one row or
    // one column short. The row is searched for because the notice moves with the height.
    for (auto [rows, columns] :
         {std::pair{1, 1}, std::pair{3, 7}, std::pair{24, 80}, std::pair{25, 79}}) {
        d.session.resize(rows, columns);
        // As much of the sizes as fits.
        const std::string sizes =
            ("need 80x25, have " + std::to_string(columns) + "x" + std::to_string(rows))
                .substr(0, static_cast<std::size_t>(columns));
        ASSERT_TRUE(d.session.waitFor([&](const EmulatedTerminal& s) {
            for (int r = 1; r <= s.rows(); ++r) {
                if (s.rowText(r).find(sizes) != std::string::npos) return true;
            }
            return false;
        })) << rows
            << "x" << columns;
        EXPECT_TRUE(d.session.running());
    }

    // Exactly the needed size must be enough. The count is still 1, so the driver kept its state
    // while the notice was up.
    d.session.resize(25, 80);
    ASSERT_TRUE(
        d.session.waitFor([](const EmulatedTerminal& s) { return driverShowsCount(s, 1); }));
    EXPECT_TRUE(snapshot() == before) << "the whole screen is back";
    ASSERT_TRUE(d.key("z", 2)) << "no resize reached the key queue";
    EXPECT_EQ(d.shownKey(1), "122");
}

struct WayOut {
    const char* name;
    int signal;  // 0: the end key
    // The status as a shell reports it: 128 plus the signal number, so SIGTERM, 15, gives 143.
    int status;
    // Google Test finds this by argument-dependent lookup; without it, a failing parameter would
    // be printed as raw bytes.
    friend void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }
};

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, GiveTheTerminalBackAsFound) {
    const WayOut way = GetParam();
    StartedDriver d;
    ASSERT_TRUE(d.ready);
    ASSERT_TRUE(d.key("c", 1));  // cursor shown: its shape was changed
    EXPECT_NE(d.session.modes(), d.session.modesBefore()) << "raw mode while running";
    if (way.signal == 0) {
        d.session.send("\x1b");
    } else {
        d.session.signal(way.signal);
    }
    const auto status = d.session.waitExit();
    ASSERT_TRUE(status) << way.name;
    // The program must exit by itself with 128 plus the signal, not die of the signal; after
    // abort() below it is the other way round.
    EXPECT_FALSE(status->signalled);
    EXPECT_EQ(status->shellStatus(), way.status);
    expectHandedBack(d.session);
    EXPECT_EQ(d.session.errorOutput(), "");
}

// The last argument names each case after its WayOut, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Console, WaysOut,
                         ::testing::Values(WayOut{"Esc", 0, 0}, WayOut{"SIGTERM", SIGTERM, 143},
                                           WayOut{"SIGHUP", SIGHUP, 129},
                                           WayOut{"SIGINT", SIGINT, 130},
                                           WayOut{"SIGQUIT", SIGQUIT, 131}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleOnTerminal, FatalErrorsStillGiveTheTerminalBack) {
    {
        StartedDriver d;
        ASSERT_TRUE(d.ready);
        d.session.send("A");  // abort()
        const auto status = d.session.waitExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->signalled);
        // For a death by signal, `code` holds the signal number itself, without the 128.
        EXPECT_EQ(status->code, SIGABRT);
        expectHandedBack(d.session);
    }
    {
        StartedDriver d;
        ASSERT_TRUE(d.ready);
        d.session.send("E");  // an exception out of the session
        const auto status = d.session.waitExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->shellStatus(), 1);
        expectHandedBack(d.session);
        // The message must be on the error output alone: expectHandedBack has just required a
        // blank screen.
        EXPECT_EQ(d.session.errorOutput(), "terminal_driver: asked to fail\n");
    }
}

TEST(ConsoleOnTerminal, HangUpEndsTheProgramPromptly) {
    StartedDriver d;
    ASSERT_TRUE(d.ready);
    // No expectHandedBack follows, as no terminal is left to hand back. The status is the one a
    // SIGHUP sent directly gives.
    d.session.closeTerminal();
    const auto status = d.session.waitExit();
    ASSERT_TRUE(status) << "still running after the hang-up";
    EXPECT_EQ(status->shellStatus(), 129);
}

TEST(ConsoleOnTerminal, SuspendGivesTheTerminalBackAndResumeRepaints) {
    StartedDriver d;
    ASSERT_TRUE(d.ready);
    ASSERT_TRUE(d.key("c", 1));
    d.session.signal(SIGTSTP);
    ASSERT_TRUE(d.session.waitStopped());
    // The stop can be seen before the driver's last bytes have been read, so they are taken in
    // here before the screen is judged.
    d.session.pump(100ms);
    expectHandedBack(d.session);

    d.session.signal(SIGCONT);
    ASSERT_TRUE(d.session.waitContinued());
    // The screen was blank while stopped, so seeing count 1 again takes a repaint from state kept
    // across the stop.
    ASSERT_TRUE(
        d.session.waitFor([](const EmulatedTerminal& s) { return driverShowsCount(s, 1); }));
    EXPECT_EQ(d.session.screen().rowText(25).substr(0, 57), "┌─┐│└┘├┤┼█▄═║╔╗╚╝╟╢");
    EXPECT_EQ(d.shownKey(0), "99");
    EXPECT_TRUE(d.session.screen().cursorVisible());
    // The underline again once the terminal has answered the questions anew.
    EXPECT_TRUE(d.session.waitFor(
        [](const EmulatedTerminal& s) { return s.cursorShape() == CursorShape::Underline; }));
    EXPECT_NE(d.session.modes(), d.session.modesBefore()) << "raw mode again";
    ASSERT_TRUE(d.key("x", 2)) << "keys work after the resume";

    d.session.send("\x1b");
    const auto status = d.session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shellStatus(), 0);
    // Checked a second time because resuming entered raw mode anew; the modes must again equal
    // those from before the start.
    expectHandedBack(d.session);
}

TEST(CascadixOnTerminal, EscEndsWithTheTerminalHandedBack) {
    PtySession session(Program);
    // The real program shows no key count to wait for, so its first output stands in for `ready`.
    ASSERT_TRUE(session.waitForBytes(0, 1)) << "the first frame";
    session.pump(200ms);
    session.send("\x1b");
    const auto status = session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shellStatus(), 0);
    expectHandedBack(session);
}

TEST(CascadixOnTerminal, TerminationSignalEndsWithItsStatus) {
    PtySession session(Program);
    ASSERT_TRUE(session.waitForBytes(0, 1));
    // Sent as soon as output begins, with no pause, so the signal may arrive while the first frame
    // is still being written.
    session.signal(SIGTERM);
    const auto status = session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shellStatus(), 143);
    expectHandedBack(session);
}

TEST(CascadixOnTerminal, RefusesToRunWithoutATerminal) {
    struct Case {
        bool inputIsTerminal;
        const char* message;
    };
    // Standard output is no terminal in either case, so the first one also shows that input is
    // checked before output.
    for (const Case c : {Case{false, "cascadix: standard input is not a terminal\n"},
                         Case{true, "cascadix: standard output is not a terminal\n"}}) {
        const PlainRun run = runWithoutTerminal(
            Program, {{}, c.inputIsTerminal ? PlainInput::Terminal : PlainInput::Pipe});
        EXPECT_EQ(run.status.shellStatus(), 2);
        EXPECT_EQ(run.errors, c.message);
        EXPECT_EQ(run.output, "") << "no escape sequences";
    }
}

}  // namespace
}  // namespace cascadix
