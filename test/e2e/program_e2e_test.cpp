// The real program on a pseudo-terminal: the title screen, the main screen,
// walks through the steps forward and backward with the count reset, and the
// reveal of the timing diagram.  Each screen is compared cell by cell with the
// rule model (testing/rule_model.h) and, where a table says it shorter, with
// literal readout texts and attribute maps.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/key_bytes.h"
#include "support/pty_session.h"
#include "support/rule_model.h"
#include "support/screen_dump.h"
#include "support/screen_match.h"

namespace cascadix {
namespace {

using namespace testing;

// What the terminal shows in each of the timing diagram's 63 waveform
// columns (11 to 73), over rows 1 to 10: 'R' the reverse-video bar (black on
// light grey in every row), '.' a revealed column (light grey on black, a
// trace in some row), ' ' a column that shows nothing, '?' anything else.  A
// hidden column and the blank last column look alike, as they should.
std::string diagramColumns(const EmulatedTerminal& t) {
    std::string out;
    for (int c = 11; c <= 73; ++c) {
        int bar = 0;
        int dark = 0;
        bool glyph = false;
        for (int row = 1; row <= 10; ++row) {
            const EmulatedCell cell = t.cell(row, c);
            // The colours the cell shows, whether sent as a pair or as
            // reverse video over the other pair.
            bar += cell.shownForeground() == 0 && cell.shownBackground() == 7 ? 1 : 0;
            dark += cell.shownBackground() == 0 ? 1 : 0;
            glyph = glyph || cell.text != " ";
        }
        out += bar == 10 ? 'R' : dark == 10 ? (glyph ? '.' : ' ') : '?';
    }
    return out;
}

// A run of column symbols, to spell the 63 columns out.
std::string run(int n, char symbol) {
    return std::string(static_cast<std::size_t>(n), symbol);
}

// The pieces one after the other.
std::string join(std::initializer_list<std::string> pieces) {
    std::string out;
    for (const std::string& piece : pieces) {
        out += piece;
    }
    return out;
}

// A program on its title screen, typed at, with the rule model beside it.
struct Typist {
    explicit Typist(const SpawnOptions& options = {}) : session(CASCADIX_PROGRAM, {}, options) {}
    ::testing::AssertionResult type(const std::string& sent, PcKey code, int times = 1) {
        std::string burst;
        for (int i = 0; i < times; ++i) {
            burst += sent;
            model.press(code);
        }
        session.send(burst);
        return shows();
    }
    ::testing::AssertionResult shows() {
        const std::string difference = awaitModel(session, model.screen());
        if (difference.empty()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << difference;
    }
    PtySession session;
    RuleModel model;
};

TEST(ProgramOnTerminal, TitleThenMainScreenEveryCellAndAttribute) {
    Typist t;
    ASSERT_TRUE(t.shows());
    EXPECT_TRUE(t.session.screen().cursorVisible());
    EXPECT_EQ(t.session.screen().cursorRow(), 25);
    EXPECT_EQ(t.session.screen().cursorColumn(), 67);

    ASSERT_TRUE(t.type(key::Right.sent, key::Right.code));  // any key but Esc enters the main phase
    EXPECT_FALSE(t.session.screen().cursorVisible());
    EXPECT_EQ(t.session.screen().bells(), 0);
    // The hidden traces show nothing: row 1 has only the cursor's column.
    EXPECT_EQ(t.session.screen().rowText(1), "          ─");

    ASSERT_TRUE(t.type(key::Esc.sent, key::Esc.code));
    t.session.send(key::Esc.sent);
    const auto status = t.session.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->shellStatus(), 0);
    EXPECT_TRUE(t.session.screen().blank());
    EXPECT_TRUE(t.session.screen().cursorVisible());
    EXPECT_EQ(t.session.screen().cursorRow(), 1);
    EXPECT_EQ(t.session.screen().cursorColumn(), 1);
    EXPECT_EQ(t.session.modes(), t.session.modesBefore());
}

// A terminal larger than 80x25 keeps its own colours beyond the screen
// (awaitModel checks every cell there), also when it is larger in one
// direction only, on each screen and across the new picture between them.
TEST(ProgramOnTerminal, ALargerTerminalKeepsItsOwnColoursBeyondTheScreen) {
    const struct { int rows, columns; } sizes[] = {{30, 80}, {25, 100}, {30, 100}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        SpawnOptions options;
        options.rows = size.rows;
        options.columns = size.columns;
        Typist t(options);
        EXPECT_TRUE(t.shows()) << "title";
        EXPECT_TRUE(t.type("x", pc::AnyKey)) << "main screen";
        EXPECT_TRUE(t.type(key::Space.sent, key::Space.code, 10)) << "step 10";
        EXPECT_TRUE(t.type(key::Esc.sent, key::Esc.code)) << "the title again";
    }
}

// Raw mode as the program promises it, read from the real pseudo-terminal
// while the title waits: each flag it sets or clears, and every other bit and
// control character as they were found.  The terminal starts with each of
// those flags the other way round, so that every one of them is seen to change.
TEST(ProgramOnTerminal, RawModeFlagsWhileRunning) {
    SpawnOptions options;
    options.adjustModes = [](termios& m) {
        m.c_iflag &= ~static_cast<tcflag_t>(IGNBRK);
        m.c_iflag |= BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | PARMRK | INPCK | IMAXBEL;
        m.c_oflag |= OPOST | ONLCR;
        m.c_lflag |= ECHO | ECHONL | ICANON | ISIG | IEXTEN | ECHOE | ECHOK;
        m.c_cflag = (m.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7 | PARENB;
        m.c_cc[VMIN] = 4;
        m.c_cc[VTIME] = 2;
    };
    PtySession session(CASCADIX_PROGRAM, {}, options);
    ASSERT_EQ(awaitModel(session, RuleModel().screen()), "");
    const termios now = session.modes().settings;
    const termios before = session.modesBefore().settings;
    ASSERT_TRUE(before.c_iflag & BRKINT) << "the terminal's modes as the test set them";
    const struct {
        const char* name;
        tcflag_t termios::*field;
        tcflag_t mask;
        tcflag_t value;  // the bits of `mask` while the program runs
    } flags[] = {
        {"IGNBRK: a break yields nothing", &termios::c_iflag, IGNBRK, IGNBRK},
        {"BRKINT", &termios::c_iflag, BRKINT, 0},
        {"ICRNL", &termios::c_iflag, ICRNL, 0},
        {"INLCR", &termios::c_iflag, INLCR, 0},
        {"IGNCR", &termios::c_iflag, IGNCR, 0},
        {"ISTRIP", &termios::c_iflag, ISTRIP, 0},
        {"IXON: Ctrl+S and Ctrl+Q are keys", &termios::c_iflag, IXON, 0},
        {"PARMRK", &termios::c_iflag, PARMRK, 0},
        {"INPCK", &termios::c_iflag, INPCK, 0},
        {"OPOST", &termios::c_oflag, OPOST, 0},
        {"ECHO", &termios::c_lflag, ECHO, 0},
        {"ECHONL", &termios::c_lflag, ECHONL, 0},
        {"ICANON", &termios::c_lflag, ICANON, 0},
        {"ISIG: Ctrl+C is a key", &termios::c_lflag, ISIG, 0},
        {"IEXTEN", &termios::c_lflag, IEXTEN, 0},
        {"CS8", &termios::c_cflag, CSIZE, CS8},
        {"PARENB", &termios::c_cflag, PARENB, 0},
    };
    for (tcflag_t termios::*field :
         {&termios::c_iflag, &termios::c_oflag, &termios::c_cflag, &termios::c_lflag}) {
        tcflag_t promised = 0;
        for (const auto& f : flags) {
            if (f.field == field) {
                EXPECT_EQ(now.*field & f.mask, f.value) << f.name;
                promised |= f.mask;
            }
        }
        EXPECT_EQ(now.*field & ~promised, before.*field & ~promised) << "a bit no flag names";
    }
    EXPECT_EQ(now.c_cc[VMIN], 1) << "a read waits for one byte";
    EXPECT_EQ(now.c_cc[VTIME], 0) << "and no longer";
    for (std::size_t i = 0; i < NCCS; ++i) {
        if (i != VMIN && i != VTIME) {
            EXPECT_EQ(now.c_cc[i], before.c_cc[i]) << "control character " << i;
        }
    }
}

// Keys typed before the program takes the terminal went through its line
// editing, so they are dropped: the title waits for a key typed at it.
TEST(ProgramOnTerminal, KeysTypedBeforeTheTitleAreDropped) {
    using namespace std::chrono_literals;
    PtySession session("/bin/sh", {"-c", "sleep 0.5; exec \"$0\"", CASCADIX_PROGRAM});
    session.send("x\x1b[C ");  // into the line editing, before raw mode
    RuleModel model;
    ASSERT_EQ(awaitModel(session, model.screen()), "");
    session.pump(300ms);
    EXPECT_EQ(awaitModel(session, model.screen()), "") << "still on the title";
    session.send(key::Esc.sent);
    const auto status = session.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->shellStatus(), 0);
}

// The "Terminal too small" notice is on the screen.
bool showsNotice(const EmulatedTerminal& terminal) {
    for (int row = 1; row <= terminal.rows(); ++row) {
        if (terminal.rowText(row).find("Terminal too small") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Keys typed while the notice hides the screen act on nothing the user cannot
// see: every key but Esc is dropped, and the screen comes back as it was once
// the window is large enough; Esc leaves the program, whatever was pressed
// before it, with the terminal handed back.
TEST(ProgramOnTerminal, KeysAtTheSizeNoticeAreDroppedButEscLeaves) {
    struct Case {
        const char* what = "";
        int startRows = 25;              // the window the program starts in
        std::vector<KeyBytes> before;    // typed on the screen, first
        int rows = 24;                   // then the window shrinks to this
        int columns = 80;                // by this
        std::vector<KeyBytes> atNotice;  // typed at the notice
        bool leaves = false;             // the program ends; else the window grows back
    };
    using namespace key;
    const KeyBytes other{"x", pc::AnyKey};
    const Case cases[] = {
        {"five Spaces at the title's notice, then enlarged",
         24,
         {},
         24,
         80,
         {Space, Space, Space, Space, Space},
         false},
        {"steps and a refused key at the main screen's notice",
         25,
         {other, Space},
         10,
         40,
         {Space, Right, BackspaceAsDel, Left, Rejected},
         false},
        {"Esc after another key at the title's notice", 24, {}, 24, 80, {other, Esc}, true},
        {"Esc after other keys at the main screen's notice",
         25,
         {other},
         24,
         80,
         {Space, Right, Space, Esc},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpawnOptions options;
        options.rows = c.startRows;
        PtySession session(CASCADIX_PROGRAM, {}, options);
        RuleModel model;
        if (c.startRows == TextScreen::Rows) {
            ASSERT_EQ(awaitModel(session, model.screen()), "");
            for (const KeyBytes& k : c.before) {
                session.send(k.sent);
                model.press(k.code);
            }
            ASSERT_EQ(awaitModel(session, model.screen()), "");
            session.resize(c.rows, c.columns);
        }
        ASSERT_TRUE(session.waitFor(showsNotice));
        const std::uint64_t read = session.programBytesRead();
        std::string typed;
        for (const KeyBytes& k : c.atNotice) {
            typed += k.sent;
        }
        session.send(typed);
        ASSERT_TRUE(session.waitProgramRead(read, typed.size())) << "the keys taken";
        if (c.leaves) {
            const auto status = session.waitExit();
            ASSERT_TRUE(status.has_value());
            EXPECT_EQ(status->shellStatus(), 0);
            EXPECT_TRUE(session.screen().blank());
            EXPECT_TRUE(session.screen().cursorVisible());
            EXPECT_EQ(session.modes(), session.modesBefore());
            continue;
        }
        ASSERT_TRUE(session.running());
        session.resize(TextScreen::Rows, TextScreen::Columns);
        EXPECT_EQ(awaitModel(session, model.screen()), "") << "the screen as it was";
        EXPECT_EQ(session.screen().bells(), 0);
        session.send(Space.sent);  // and keys act again
        model.press(Space.code);
        EXPECT_EQ(awaitModel(session, model.screen()), "");
    }
}

// Only Esc on its own leaves the title.  Alt+] (ESC ]) is a key whose code
// ends in 27, the scan code of ]; it goes on to the main screen like any key.
TEST(ProgramOnTerminal, OnlyALoneEscLeavesTheTitle) {
    Typist t;
    ASSERT_TRUE(t.shows());
    ASSERT_TRUE(t.type("\x1b]", PcKey::extended(27)));
    EXPECT_TRUE(t.model.onMainScreen());
    EXPECT_TRUE(t.session.running());
    EXPECT_EQ(t.session.screen().bells(), 0);
}

// Walks all 63 steps one key at a time, into the count reset with its beep;
// the diagram is revealed column by column and hidden again by the reset.
TEST(ProgramOnTerminal, ForwardWalkRevealsTheDiagramAndResetsTheCount) {
    Typist t;
    ASSERT_TRUE(t.shows());  // typed keys reach raw mode only
    ASSERT_TRUE(t.type("x", PcKey::ordinary('x')));
    for (int step = 1; step <= 63; ++step) {
        const KeyBytes& k = step % 2 ? key::Space : key::Right;
        ASSERT_TRUE(t.type(k.sent, k.code)) << "after " << step << " steps";
        if (step == 30) {
            // Columns 42 to 73 hold the traces, and the terminal shows none of them.
            EXPECT_EQ(diagramColumns(t.session.screen()), join({run(30, '.'), "R", run(32, ' ')}));
        }
    }
    EXPECT_EQ(t.session.screen().bells(), 1);
    // After the reset, step 1: only columns 11 and 12 of the diagram show.
    EXPECT_EQ(t.session.screen().rowText(1), "          ─┐");
    EXPECT_EQ(t.session.screen().rowText(15).substr(0, 12), " Clock  : 1 ");
}

// The readout and the clock count at steps along one walk forward, the
// transient values of the ripple included.
TEST(ProgramOnTerminal, ReadoutAndCountAtEachStep) {
    const struct {
        int step;
        const char* binary;
        const char* hexadecimal;
        const char* decimal;  // two cells
        const char* count;    // columns 10 to 13 of row 15
    } table[] = {
        {0, "0000", "0", "0 ", " 0  "},  {1, "0000", "0", "0 ", " 1  "},
        {2, "0001", "1", "1 ", " 1  "},  {5, "0000", "0", "0 ", " 2  "},
        {9, "0010", "2", "2 ", " 3  "},  {10, "0011", "3", "3 ", " 3  "},
        {13, "0000", "0", "0 ", " 4  "}, {21, "0100", "4", "4 ", " 6  "},
        {29, "0000", "0", "0 ", " 8  "}, {36, "1001", "9", "9 ", " 9  "},
        {37, "1000", "8", "8 ", " 10 "}, {42, "1011", "B", "11", " 11 "},
        {53, "1100", "C", "12", " 14 "}, {60, "1111", "F", "15", " 15 "},
        {61, "0000", "0", "0 ", " 16 "}, {62, "0000", "0", "0 ", " 16 "},
    };
    Typist t;
    ASSERT_TRUE(t.shows());
    ASSERT_TRUE(t.type("x", PcKey::ordinary('x')));
    int at = 0;
    for (const auto& row : table) {
        ASSERT_TRUE(t.type(key::Space.sent, key::Space.code, row.step - at));
        at = row.step;
        const EmulatedTerminal& s = t.session.screen();
        // Each value stands after its nine-character label, from column 11.
        const auto value = [&s](int row, std::size_t cells) {
            return (s.rowText(row) + std::string(13, ' ')).substr(10, cells);
        };
        EXPECT_EQ(value(12, 4), row.binary) << "step " << row.step;
        EXPECT_EQ(value(13, 1), row.hexadecimal) << "step " << row.step;
        EXPECT_EQ(value(14, 2), row.decimal) << "step " << row.step;
        EXPECT_EQ((s.rowText(15) + "    ").substr(9, 4), row.count) << "step " << row.step;
        EXPECT_EQ(s.rowText(12).substr(0, 10), " Binary : ");
    }
}

// Keys from the start of the main screen, each followed by the diagram's 63
// columns, the bells so far and the count, as the terminal shows them.
struct Move {
    const char* what;
    std::vector<KeyBytes> keys;
    std::string columns;
    int bells;
    const char* count;  // columns 10 to 13 of row 15
};

void walk(const std::vector<Move>& moves) {
    Typist t;
    ASSERT_TRUE(t.shows());
    ASSERT_TRUE(t.type("x", PcKey::ordinary('x')));
    for (const Move& m : moves) {
        for (const KeyBytes& k : m.keys) {
            t.session.send(k.sent);
            t.model.press(k.code);
        }
        ASSERT_TRUE(t.shows()) << m.what;
        EXPECT_EQ(diagramColumns(t.session.screen()), m.columns) << m.what;
        EXPECT_EQ(t.session.screen().bells(), m.bells) << m.what;
        EXPECT_EQ((t.session.screen().rowText(15) + "    ").substr(9, 4), m.count) << m.what;
    }
}

std::vector<KeyBytes> times(int n, const KeyBytes& k) {
    return std::vector<KeyBytes>(static_cast<std::size_t>(n), k);
}

// Back from step 5 to step 3 leaves the columns the cursor stood on in
// reverse video until it passes them again going forward.
TEST(ProgramOnTerminal, WalkBackFrom5To3AndForwardAgain) {
    using namespace key;
    walk({
        {"step 5", times(5, Space), join({run(5, '.'), "R", run(57, ' ')}), 0, " 2  "},
        {"back to 4", {BackspaceAsDel}, join({run(4, '.'), "RR", run(57, ' ')}), 0, " 1  "},
        {"back to 3", {Left}, join({run(3, '.'), "RRR", run(57, ' ')}), 0, " 1  "},
        {"on to 4", {Right}, join({run(4, '.'), "RR", run(57, ' ')}), 0, " 1  "},
        {"on to 5", {Space}, join({run(5, '.'), "R", run(57, ' ')}), 0, " 2  "},
        {"on to 6", {Space}, join({run(6, '.'), "R", run(56, ' ')}), 0, " 2  "},
    });
}

// After the wrap, Backup through step 0 starts a lag: the next pass begins at
// step 0 without a reset, so the diagram stays revealed and nothing beeps
// until the count itself wraps.  The diagram is hidden once for each wrap.
TEST(ProgramOnTerminal, FirstPassAfterTheWrapAndABackupThroughStep0) {
    using namespace key;
    walk({
        {"step 62", times(62, Space), join({run(62, '.'), "R"}), 0, " 16 "},
        {"the wrap: step 1", {Space}, join({".R", run(61, ' ')}), 1, " 1  "},
        {"back to step 0", {BackspaceAsBs}, join({"RR", run(61, ' ')}), 1, " 0  "},
        {"back at step 0: a lag", {BackspaceAsDel}, join({"RR", run(61, ' ')}), 1, " 0  "},
        {"again: two ticks of lag", {Left}, join({"RR", run(61, ' ')}), 1, " 0  "},
        {"on to step 1", {Space}, join({".R", run(61, ' ')}), 1, " 0  "},
        {"on to step 2", {Right}, join({"..R", run(60, ' ')}), 1, " 0  "},
        {"on to step 62", times(60, Space), join({run(62, '.'), "R"}), 1, " 15 "},
        {"a new pass at step 0", {Space}, join({"R", run(61, '.'), " "}), 1, " 16 "},
        {"on to step 1 in the new pass", {Space}, join({".R", run(60, '.'), " "}), 1, " 16 "},
        {"the count wraps: step 1", {Space}, join({".R", run(61, ' ')}), 2, " 1  "},
    });
}

// Back from step 62 to step 0 with Backspace sent as DEL and as BS in turn,
// then once more at step 0, which starts a lag.
TEST(ProgramOnTerminal, BackwardWalkWithBothBackspaceBytes) {
    Typist t;
    ASSERT_TRUE(t.shows());
    ASSERT_TRUE(t.type("x", PcKey::ordinary('x')));
    ASSERT_TRUE(t.type(key::Space.sent, key::Space.code, 62));
    for (int step = 61; step >= -1; --step) {
        const KeyBytes& k = step % 2 ? key::BackspaceAsDel : key::BackspaceAsBs;
        ASSERT_TRUE(t.type(k.sent, k.code)) << "back to step " << step;
    }
    EXPECT_EQ(t.session.screen().bells(), 0);
    EXPECT_EQ(diagramColumns(t.session.screen()), join({run(62, 'R'), " "}));
    ASSERT_TRUE(t.type("q", PcKey::ordinary('q')));  // not a command: one beep, nothing else
    EXPECT_EQ(t.session.screen().bells(), 1);
}

// Started at a step, the program shows the screen that stepping there from
// the title shows, every cell and attribute as the rule model has it; Esc
// goes to the title and a key there starts at step 0 as ever.
TEST(ProgramOnTerminal, StartedAtAStepShowsTheStepsScreen) {
    for (const int start : {0, 1, 31, 62}) {
        SCOPED_TRACE("--start " + std::to_string(start));
        PtySession session(CASCADIX_PROGRAM, {"--start", std::to_string(start)});
        RuleModel model;
        model.press(pc::AnyKey);
        for (int i = 0; i < start; ++i) {
            model.press(pc::Space);
        }
        EXPECT_EQ(awaitModel(session, model.screen()), "");
        session.send(key::Esc.sent);
        model.press(pc::Esc);
        EXPECT_EQ(awaitModel(session, model.screen()), "") << "the title";
        session.send("x");
        model.press(pc::AnyKey);
        EXPECT_EQ(awaitModel(session, model.screen()), "") << "step 0";
        EXPECT_EQ(session.screen().bells(), 0);
    }
}

// Predict mode's line, row 24 from column 12, after each key: a guess at the
// ripple from 7 to 8 (wrong, then right), a step without a guess, a backup,
// a key that is none, and the tally started afresh after Esc and back; a
// wrong guess never beeps.  Then a guess at step 62, which wraps the count
// with its own beep.
TEST(ProgramOnTerminal, PredictModeAsksAndAnswersOnRow24) {
    const std::string circuit = "       0 ┘ ";  // row 24, columns 1 to 11
    const std::string question = "What will the readout show next? Type 0-F.";
    PtySession session(CASCADIX_PROGRAM, {"--predict", "--start", "28"});
    const auto expectLine = [&](const std::string& line, int bells, const std::string& what) {
        EXPECT_TRUE(session.waitFor([&](const EmulatedTerminal& t) {
            return t.rowText(24) == circuit + line;
        })) << what
            << ": row 24 is '" << session.screen().rowText(24) << "'";
        EXPECT_EQ(session.screen().bells(), bells) << what;
    };
    expectLine(question, 0, "step 28");
    EXPECT_TRUE(session.waitForText(12, "Binary : 0111"));
    session.send("8");
    expectLine("No. You said 8: it shows 0, rippling to 8. Right: 0 of 1.", 0, "step 29");
    EXPECT_TRUE(session.waitForText(12, "Binary : 0000"));
    session.send("8");
    expectLine("Yes. You said 8: it shows 8. Right: 1 of 2.", 0, "step 30");
    session.send(key::Space.sent);
    expectLine(question + " Right: 1 of 2.", 0, "step 31 without a guess");
    session.send(key::BackspaceAsDel.sent);
    expectLine(question + " Right: 1 of 2.", 0, "back to step 30");
    session.send("g");
    EXPECT_TRUE(session.waitFor([](const EmulatedTerminal& t) { return t.bells() == 1; }))
        << "a key that is none beeps";
    session.send("a");
    expectLine("No. You said A: it shows 8. Right: 1 of 3.", 1, "step 31");
    session.send(key::Esc.sent);
    EXPECT_TRUE(session.waitForText(25, "Press: Esc key to Exit"));
    session.send("x");
    expectLine(question, 1, "step 0 after the title");

    PtySession last(CASCADIX_PROGRAM, {"--predict", "--start=62"});
    EXPECT_TRUE(last.waitFor(
        [&](const EmulatedTerminal& t) { return t.rowText(24) == circuit + question; }));
    last.send("1");
    EXPECT_TRUE(last.waitFor([&](const EmulatedTerminal& t) {
        return t.rowText(24) ==
               circuit + "No. You said 1: it shows 0, rippling to 1. Right: 0 of 1.";
    })) << last.screen().rowText(24);
    EXPECT_TRUE(last.waitForText(15, "Clock  : 1 "));
    EXPECT_EQ(last.screen().bells(), 1) << "the count reset's beep";
}

// Each language on a terminal: the title and step 10 as the literal golden
// screens of test/golden/<language>/ have them, every cell and attribute.
TEST(ProgramOnTerminal, EveryLanguageMatchesItsGoldenScreens) {
    for (const std::string code : {"de", "es", "fr", "it"}) {
        SCOPED_TRACE("--lang " + code);
        PtySession session(CASCADIX_PROGRAM, {"--lang", code});
        const auto title = screen_dump::readGoldenScreen(code + "/title_screen.txt");
        const auto step10 = screen_dump::readGoldenScreen(code + "/main_screen_step10.txt");
        ASSERT_TRUE(title && step10);
        EXPECT_EQ(awaitModel(session, *title), "");
        session.send("x          ");  // any key, then ten steps
        EXPECT_EQ(awaitModel(session, *step10), "");
    }
}

}  // namespace
}  // namespace cascadix
