// The program's conversation with its terminal on a pseudo-terminal: the
// cursor style asked for at the start, then the device attributes, whose
// answer ends the wait; the display's own cursor shape only where the style
// was reported, and the style handed back as reported; answers still due at
// the end read before the program leaves; answers that never count as keys;
// no stray text or scrollback copies where terminals have those habits; the
// frames as the terminfo entry of TERM allows; and a window one row short
// asked to grow and given its size back, or asked back to it at once where
// its rows grew but its pixels did not.  The test
// plays the terminal's part in answering.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/pty_session.h"

namespace cascadix {
namespace {

using namespace testing;

const std::string TitlePrompt = "            Press: Esc key to Exit, any other key to continue....";
const std::string HelpLine =
    " ESCape,  Space Bar or -> to Proceed,  BS or <- Backup   Brackenhallowmirefield";
// The start's first bytes: the screen as found erased whole, then at (1, 1)
// the cursor style request and the device attributes request.
const std::string Questions = "\x1b[2J\x1b[H\x1bP$q q\x1b\\\x1b[c";
const std::string Clear = "\x1b[0m\x1b[H\x1b[K\n\x1b[J\x1b[H";
const std::string XtermAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

// Whether the bytes ask the terminal for a window size (CSI 8 ; rows ; columns t).
bool asksForASize(const std::string& bytes) {
    static const std::regex Resize("\x1b\\[8;[0-9]+;[0-9]+t");
    return std::regex_search(bytes, Resize);
}

bool showsTitle(PtySession& session) {
    return session.waitForText(25, TitlePrompt);
}

// Sends the pieces with a pause between them, as separate reads.
void sendInPieces(PtySession& session, const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        session.send(piece);
        session.pump(Timeout(5));
    }
}

// Leaves from the title screen; what the program wrote from its last frame on.
std::string leaveFromTitle(PtySession& session) {
    const std::size_t before = session.output().size();
    session.send("\x1b");
    const auto status = session.waitExit();
    EXPECT_TRUE(status.has_value());
    if (status) {
        EXPECT_EQ(status->shellStatus(), 0);
    }
    EXPECT_EQ(session.modes(), session.modesBefore());
    return session.output().substr(before);
}

// A terminal the test answers for.
PtySession quietTerminal(const SpawnOptions& base = {}) {
    SpawnOptions options = base;
    options.answers = false;
    return PtySession(CASCADIX_PROGRAM, {}, options);
}

bool setsAShape(const std::string& bytes) {
    static const std::regex Shape("\x1b\\[[0-9]* q");
    return std::regex_search(bytes, Shape);
}

bool showsUnderline(PtySession& session) {
    return session.waitFor(
        [](const EmulatedTerminal& s) { return s.cursorShape() == CursorShape::Underline; });
}

struct ConversationCase {
    const char* name;
    std::vector<std::string> answers;  // the terminal's, in pieces, while the title shows
    bool underline;                    // the display's own cursor shape follows
    std::string handBack;              // the program's last bytes
};

TEST(TerminalAnswers, TheCursorShapeChangesOnlyWhereTheTerminalReportsIt) {
    const ConversationCase cases[] = {
        {"answers both: a steady bar",
         {"\x1bP1$r6 q\x1b\\", XtermAttributes},
         true,
         Clear + "\x1b[6 q\x1b[?25h"},
        {"answers both, split across reads",
         {"\x1bP1", "$r4", " q\x1b", "\\\x1b[?6", "2;c"},
         true,
         Clear + "\x1b[4 q\x1b[?25h"},
        {"the older answer form",
         {"\x1bP0$r1 q\x1b\\\x1b[?65;1;9c"},
         true,
         Clear + "\x1b[1 q\x1b[?25h"},
        {"refuses the request", {"\x1bP0$r\x1b\\", "\x1b[?62;c"}, false, Clear + "\x1b[?25h"},
        {"answers only the attributes", {"\x1b[?1;2c"}, false, Clear + "\x1b[?25h"},
        {"answers only the attributes, at length", {XtermAttributes}, false, Clear + "\x1b[?25h"},
        // Once the attributes are in, no style answer is due: one that comes
        // later answers someone else.
        {"a style answer after the attributes'",
         {XtermAttributes, "\x1bP1$r6 q\x1b\\"},
         false,
         Clear + "\x1b[?25h"},
    };
    for (const ConversationCase& c : cases) {
        SCOPED_TRACE(c.name);
        PtySession session = quietTerminal();
        // The questions come first, and the title without waiting for answers.
        ASSERT_TRUE(showsTitle(session));
        EXPECT_EQ(session.output().rfind(Questions, 0), 0u);
        EXPECT_FALSE(setsAShape(session.output())) << "no shape before an answer";
        sendInPieces(session, c.answers);
        // The answers are no keys: the title stays.
        session.pump(Timeout(50));
        EXPECT_EQ(session.screen().rowText(25), TitlePrompt);
        if (c.underline) {
            EXPECT_TRUE(showsUnderline(session));
        } else {
            session.pump(Timeout(100));
            EXPECT_FALSE(setsAShape(session.output())) << "the user's shape stays";
            EXPECT_EQ(session.screen().cursorShape(), CursorShape::Block);
        }
        EXPECT_EQ(leaveFromTitle(session), c.handBack);
    }
}

struct LateCase {
    const char* name;
    std::vector<std::string> answers;  // sent only after the key that leaves
};

// Answers still due when the user leaves are read by the program before it
// goes, not left for the shell; a terminal that never answers delays the
// way out only briefly.
TEST(TerminalAnswers, AnswersStillDueAtTheEndAreReadBeforeTheProgramLeaves) {
    const LateCase cases[] = {
        {"both answers, late", {"\x1bP1$r2 q\x1b\\", XtermAttributes}},
        {"only the attributes, late", {"\x1b[?1;2c"}},
        {"the attributes in pieces, late", {"\x1b[?64;1;2;6;9;15;16;", "17;18;21;22;28c"}},
        {"no answer at all", {}},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.name);
        PtySession session = quietTerminal();
        ASSERT_TRUE(showsTitle(session));
        const std::size_t before = session.output().size();
        session.send("\x1b");
        session.pump(Timeout(150));
        if (!c.answers.empty()) {
            ASSERT_TRUE(session.running()) << "left before the answers came";
            sendInPieces(session, c.answers);
        }
        const auto status = session.waitExit();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->shellStatus(), 0);
        // Answers that reach the terminal once its modes are given back are
        // echoed, as the shell's line editing shows what it is sent: the
        // program's last bytes are the hand-back and nothing after it.
        EXPECT_EQ(session.output().substr(before), Clear + "\x1b[?25h");
        EXPECT_EQ(session.modes(), session.modesBefore());
    }
}

TEST(TerminalAnswers, AnswersAmongTypedKeysAreNoKeys) {
    PtySession session = quietTerminal();
    ASSERT_TRUE(showsTitle(session));
    // A cursor position report and both answers around a Space that enters
    // the main screen, then Esc back to the title.
    session.send("\x1b[12;40R\x1bP1$r4 q\x1b\\ \x1b[?1;2c");
    ASSERT_TRUE(session.waitForText(25, HelpLine)) << session.screen().rowText(25);
    EXPECT_TRUE(session.waitForText(15, " Clock  : 0"));
    session.send("\x1b");
    ASSERT_TRUE(showsTitle(session));
    EXPECT_EQ(leaveFromTitle(session), Clear + "\x1b[4 q\x1b[?25h");
}

// The shell may change the cursor style while the program is stopped: on the
// way back the questions are asked again, and the new answer is the one the
// hand-back restores, at the next stop as at the end.
TEST(TerminalAnswers, AfterAResumeTheCursorStyleIsAskedForAgain) {
    PtySession session = quietTerminal();
    ASSERT_TRUE(showsTitle(session));
    session.send("\x1bP1$r2 q\x1b\\\x1b[?1;2c");  // a steady block
    ASSERT_TRUE(showsUnderline(session));
    const struct {
        std::string answer;    // to the questions after the resume
        std::string handBack;  // the program's last bytes at the next stop
    } rounds[] = {
        {"\x1bP1$r6 q\x1b\\\x1b[?1;2c", Clear + "\x1b[6 q\x1b[?25h"},  // a steady bar
        {"\x1b[?1;2c", Clear + "\x1b[?25h"},  // no style this time: left alone
    };
    std::string handBack = Clear + "\x1b[2 q\x1b[?25h";
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.answer);
        std::size_t before = session.output().size();
        session.signal(SIGTSTP);
        ASSERT_TRUE(session.waitStopped());
        session.pump(Timeout(50));
        EXPECT_EQ(session.output().substr(before), handBack) << "at the stop";

        before = session.output().size();
        session.signal(SIGCONT);
        ASSERT_TRUE(session.waitContinued());
        ASSERT_TRUE(showsTitle(session));
        EXPECT_EQ(session.output().find(Questions, before), before) << "asked first";
        session.send(round.answer);
        session.pump(Timeout(100));
        handBack = round.handBack;
    }
    EXPECT_EQ(leaveFromTitle(session), handBack);
}

// What a terminal with two habits shows of the program's bytes: it prints
// the body of a device control string it does not know as text (dropping the
// ESC P and ESC \ around it), and it keeps a copy of the screen in its
// scrollback on every erase of the whole display (CSI 2 J).
struct HabitsReplay {
    HabitsReplay() : screen(25, 80) {}
    EmulatedTerminal screen;
    std::vector<std::string> copies;  // the copies that hold any text
};

std::unique_ptr<HabitsReplay> replayWithHabits(const std::string& bytes) {
    auto replay = std::make_unique<HabitsReplay>();
    const std::string eraseAll = "\x1b[2J";
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t erase = bytes.find(eraseAll, at);
        const std::size_t string = bytes.find("\x1bP", at);
        const std::size_t next = std::min(erase, string);
        replay->screen.feed(std::string_view(bytes).substr(at, next - at));
        if (next == std::string::npos) {
            break;
        }
        if (next == erase) {
            std::string copy;
            for (int row = 1; row <= 25; ++row) {
                copy += replay->screen.rowText(row);
            }
            if (!copy.empty()) {
                replay->copies.push_back(copy);
            }
            replay->screen.feed(eraseAll);
            at = erase + eraseAll.size();
        } else {
            const std::size_t end = bytes.find("\x1b\\", string);
            replay->screen.feed(std::string_view(bytes).substr(string + 2, end - string - 2));
            at = end + 2;
        }
    }
    return replay;
}

// A session through two pictures and back, as those terminals show it: the
// same screens as a terminal without the habits, and at the end a blank
// screen, the cursor at (1, 1), and no copy of any screen of the program.
TEST(TerminalAnswers, NoStrayTextAndNoScrollbackCopies) {
    PtySession session(CASCADIX_PROGRAM);
    ASSERT_TRUE(showsTitle(session));
    const auto sameScreens = [&](const char* where) {
        const auto replay = replayWithHabits(session.output());
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(replay->screen.rowText(row), session.screen().rowText(row))
                << where << ", row " << row;
        }
        EXPECT_TRUE(replay->copies.empty()) << where << ": " << replay->copies.front();
    };
    sameScreens("the title");
    session.send(" ");
    ASSERT_TRUE(session.waitForText(25, HelpLine));
    session.send("  ");
    session.pump(Timeout(100));
    sameScreens("the main screen");
    session.send("\x1b");
    ASSERT_TRUE(showsTitle(session));
    sameScreens("the title again");
    session.send("\x1b");
    ASSERT_TRUE(session.waitExit().has_value());
    const auto replay = replayWithHabits(session.output());
    EXPECT_TRUE(replay->screen.blank());
    EXPECT_EQ(replay->screen.cursorRow(), 1);
    EXPECT_EQ(replay->screen.cursorColumn(), 1);
    EXPECT_TRUE(replay->copies.empty()) << replay->copies.front();
}

// Whether the bytes hold a repeat (CSI count b).
bool repeats(const std::string& bytes) {
    static const std::regex Repeat("\x1b\\[[0-9]+b");
    return std::regex_search(bytes, Repeat);
}

struct AbilitiesCase {
    const char* term;
    bool repeats;          // REP among the frames
    bool erasesInColours;  // the title's erase in its blanks' colours
};

// What the terminfo entry of TERM says the terminal can do is what the
// frames rely on: REP where it has rep, the erase's colours where it has
// bce (elsewhere the erase is in the terminal's own colours and the blanks
// are written).  The screens are the same either way.
TEST(TerminalAbilities, TheFramesFollowTheTerminfoEntryOfTerm) {
    const AbilitiesCase cases[] = {
        {"xterm-256color", true, true},  {"linux", false, true},
        {"screen", false, false},        {"rxvt-unicode-256color", false, true},
        {"tmux-256color", false, false}, {"no-such-terminal-type", false, false},
    };
    for (const AbilitiesCase& c : cases) {
        SCOPED_TRACE(c.term);
        SpawnOptions options;
        options.environment = {"LANG=C", "LC_ALL=C", std::string("TERM=") + c.term,
                               "PATH=/usr/bin:/bin"};
        PtySession session(CASCADIX_PROGRAM, {}, options);
        ASSERT_TRUE(showsTitle(session));
        // The main screen, on to step 62, and through the wrap, which blanks
        // the timing diagram's long runs.
        session.send(" " + std::string(62, ' '));
        ASSERT_TRUE(session.waitForText(15, " Clock  : 16"));
        session.send(" ");
        ASSERT_TRUE(session.waitFor(
            [](const EmulatedTerminal& s) { return s.rowText(15).starts_with(" Clock  : 1 "); }));
        EXPECT_EQ(repeats(session.output()), c.repeats);
        const bool erasesInColours =
            session.output().find("\x1b[0;37;40m\x1b[H\x1b[K\n\x1b[J") != std::string::npos;
        EXPECT_EQ(erasesInColours, c.erasesInColours);
        session.send("\x1b");
        ASSERT_TRUE(showsTitle(session));
        leaveFromTitle(session);
    }
}

struct SizeCase {
    const char* name;
    int rows, columns;
    std::vector<std::string> environment;  // besides the usual
    std::string request;                   // empty: none
    // The size the "terminal" takes on when asked; rows 0: the request is ignored.
    int grantedRows, grantedColumns;
    // Rows 12 to 16 of the notice, before any size is granted.
    std::vector<std::string> notice;
    std::string giveBack;  // empty: none
};

TEST(TerminalSize, AWindowOneRowShortIsAskedToGrowAndGetsItsSizeBack) {
    const std::string sizes24 = std::string(29, ' ') + "need 80x25, have 80x24";
    const std::vector<std::string> notice24 = {
        std::string(31, ' ') + "Terminal too small", sizes24,
        std::string(25, ' ') + "Enlarge the window by one row.", "", ""};
    const SizeCase cases[] = {
        {"80x24 grows", 24, 80, {}, "\x1b[8;25;80t", 25, 80, {}, "\x1b[8;24;80t"},
        {"100x24 grows and keeps its width",
         24,
         100,
         {},
         "\x1b[8;25;100t",
         25,
         100,
         {},
         "\x1b[8;24;100t"},
        {"80x24 that does not grow", 24, 80, {}, "\x1b[8;25;80t", 0, 0, notice24, ""},
        // Konsole would grow its text area but not its window, hiding row 1.
        {"80x24 in Konsole is not asked",
         24,
         80,
         {"KONSOLE_VERSION=230804"},
         "",
         0,
         0,
         notice24,
         ""},
        {"80x24 in an older Konsole is not asked",
         24,
         80,
         {"KONSOLE_DBUS_SESSION=/Sessions/1"},
         "",
         0,
         0,
         notice24,
         ""},
        {"80x24 with Konsole's variables empty grows",
         24,
         80,
         {"KONSOLE_VERSION=", "KONSOLE_DBUS_SESSION="},
         "\x1b[8;25;80t",
         25,
         80,
         {},
         "\x1b[8;24;80t"},
        {"80x24 under tmux",
         24,
         80,
         {"TMUX=/tmp/tmux-1000/default,4242,0"},
         "\x1b[8;25;80t",
         0,
         0,
         {std::string(31, ' ') + "Terminal too small", sizes24,
          std::string(25, ' ') + "Enlarge the window by one row.",
          std::string(24, ' ') + "tmux's status line takes a row;",
          std::string(17, ' ') + "tmux set status off hides it in this session."},
         ""},
        {"80x25 is not asked", 25, 80, {}, "", 0, 0, {}, ""},
        {"40x10 is not asked", 10, 40, {}, "", 0, 0, {}, ""},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnOptions options;
        options.rows = c.rows;
        options.columns = c.columns;
        options.environment.insert(options.environment.end(), c.environment.begin(),
                                   c.environment.end());
        PtySession session(CASCADIX_PROGRAM, {}, options);
        ASSERT_TRUE(session.waitForBytes(0, 1));
        if (c.rows < 25) {
            ASSERT_TRUE(session.waitFor([](const EmulatedTerminal& s) {
                for (int r = 1; r <= s.rows(); ++r) {
                    if (s.rowText(r).find("Terminal too small") != std::string::npos) {
                        return true;
                    }
                }
                return false;
            }));
        } else {
            ASSERT_TRUE(showsTitle(session));
        }
        const std::string start = session.output();
        if (c.request.empty()) {
            EXPECT_FALSE(asksForASize(start));
        } else {
            EXPECT_NE(start.find(c.request), std::string::npos);
        }
        for (std::size_t i = 0; i < c.notice.size(); ++i) {
            EXPECT_EQ(session.screen().rowText(12 + static_cast<int>(i)), c.notice[i]) << i;
        }
        if (c.grantedRows != 0) {
            session.resize(c.grantedRows, c.grantedColumns);
            ASSERT_TRUE(showsTitle(session));
        }
        const std::size_t before = session.output().size();
        session.send("\x1b");
        ASSERT_TRUE(session.waitExit().has_value());
        const std::string last = session.output().substr(before);
        if (c.giveBack.empty()) {
            EXPECT_FALSE(asksForASize(last));
        } else {
            EXPECT_NE(last.find(c.giveBack), std::string::npos);
        }
    }
}

// A terminal the test plays, as far as its window goes: it answers the
// device attributes and, where it knows them, the text area's size in
// pixels (CSI 14 t) and in cells (CSI 18 t); a request for a size in cells
// (CSI 8 ; rows ; columns t) sets the pseudo-terminal's size, and either
// the window grows with its text area (pixels = rows x a cell's height) or
// the text area grows inside a window whose pixels stay as they were.
struct WindowModel {
    bool answersSizes = true;
    bool windowGrows = true;
    bool knowsPixels = true;  // else it reports 0 pixels
    int rows = 24;
    int columns = 80;
    int cellHeight = 19;
    int cellWidth = 9;
    int pixelHeight = 24 * 19;
    std::size_t served = 0;            // the program's bytes answered so far
    std::vector<std::string> resizes;  // the size requests, in order

    // Answers what the program has written since the last call, in order.
    void serve(PtySession& session) {
        static const std::regex Question("\x1b\\[(14t|18t|c|8;([0-9]+);([0-9]+)t)");
        const std::string& out = session.output();
        auto begin =
            std::sregex_iterator(out.begin() + static_cast<long>(served), out.end(), Question);
        std::size_t end = served;
        for (auto m = begin; m != std::sregex_iterator(); ++m) {
            const std::string what = (*m)[1];
            end = served + static_cast<std::size_t>(m->position() + m->length());
            if (what == "c") {
                session.send("\x1b[?62;22c");
            } else if (what == "14t" && answersSizes) {
                const int height = knowsPixels ? pixelHeight : 0;
                const int width = knowsPixels ? columns * cellWidth : 0;
                session.send("\x1b[4;" + std::to_string(height) + ";" + std::to_string(width) +
                             "t");
            } else if (what == "18t" && answersSizes) {
                session.send("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) +
                             "t");
            } else if (what.starts_with("8;")) {
                resizes.push_back(m->str());
                rows = std::stoi((*m)[2]);
                columns = std::stoi((*m)[3]);
                if (windowGrows) {
                    pixelHeight = rows * cellHeight;
                }
                session.resize(rows, columns);
            }
        }
        served = end;
    }

    bool serveUntil(PtySession& session, const std::function<bool(const EmulatedTerminal&)>& done,
                    Timeout timeout = DefaultTimeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            session.pump(Timeout(20));
            serve(session);
            if (done(session.screen())) {
                return true;
            }
        }
        return false;
    }
};

bool showsNotice(const EmulatedTerminal& s) {
    return s.rowText(12).find("Terminal too small") != std::string::npos;
}

// A window one row short that is asked to grow: where the text area grew
// inside the same window (its pixels did not grow with its rows), the row
// it gained is out of sight, so the program asks for the first size back
// and shows the notice; elsewhere it keeps the grown window, and gives the
// first size back at the end, as before.
TEST(TerminalSize, ATextAreaThatGrowsInsideItsWindowIsShrunkBack) {
    const struct {
        const char* name;
        bool answersSizes, windowGrows, knowsPixels;
        bool keepsGrowth;
    } cases[] = {
        {"the window grows with its rows", true, true, true, true},
        {"the rows grow inside the same window", true, false, true, false},
        {"no sizes answered", false, false, true, true},
        {"no pixels known", true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowModel window;
        window.answersSizes = c.answersSizes;
        window.windowGrows = c.windowGrows;
        window.knowsPixels = c.knowsPixels;
        SpawnOptions options;
        options.rows = 24;
        options.answers = false;
        PtySession session(CASCADIX_PROGRAM, {}, options);
        if (c.keepsGrowth) {
            ASSERT_TRUE(window.serveUntil(session, [](const EmulatedTerminal& s) {
                return s.rows() == 25 && s.rowText(25) == TitlePrompt;
            }));
            // Given time to ask again, it keeps the window as grown.
            window.serveUntil(
                session, [](const EmulatedTerminal&) { return false; }, Timeout(200));
            EXPECT_EQ(window.resizes, std::vector<std::string>{"\x1b[8;25;80t"});
            EXPECT_EQ(session.screen().rowText(25), TitlePrompt);
        } else {
            ASSERT_TRUE(window.serveUntil(session, [](const EmulatedTerminal& s) {
                return s.rows() == 24 && showsNotice(s);
            })) << session.screen().rowText(12);
            EXPECT_EQ(window.resizes, (std::vector<std::string>{"\x1b[8;25;80t", "\x1b[8;24;80t"}));
            EXPECT_EQ(session.screen().rowText(14),
                      std::string(25, ' ') + "Enlarge the window by one row.");
        }
        const std::size_t before = session.output().size();
        session.send("\x1b");
        ASSERT_TRUE(session.waitExit().has_value());
        const std::string last = session.output().substr(before);
        EXPECT_EQ(last.find("\x1b[8;24;80t") != std::string::npos, c.keepsGrowth);
        if (!c.keepsGrowth) {
            EXPECT_FALSE(asksForASize(last));
        }
    }
}

// The window is given its first size back only while it is as the program
// left it: a change of either side since then is the user's, and stays.
TEST(TerminalSize, ASizeTheUserChoseAfterGrowingStays) {
    const struct {
        const char* name;
        int rows, columns;  // the user's size, after the growth
    } cases[] = {
        {"larger both ways", 30, 90},
        {"wider only", 25, 100},
        {"narrower only", 25, 81},
        {"taller only", 26, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnOptions options;
        options.rows = 24;
        PtySession session(CASCADIX_PROGRAM, {}, options);
        ASSERT_TRUE(session.waitForBytes(0, 1));
        session.pump(Timeout(50));
        session.resize(25, 80);  // the terminal grows as asked
        ASSERT_TRUE(showsTitle(session));
        session.resize(c.rows, c.columns);  // then the user changes it
        session.pump(Timeout(50));
        const std::size_t before = session.output().size();
        session.send("\x1b");
        ASSERT_TRUE(session.waitExit().has_value());
        EXPECT_FALSE(asksForASize(session.output().substr(before)));
    }
}

}  // namespace
}  // namespace cascadix
