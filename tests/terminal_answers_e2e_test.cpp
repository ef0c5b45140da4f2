// The program's conversation with its terminal on a pseudo-terminal: the
// cursor style asked for at the start and handed back as the terminal
// reported it, answers that never count as keys, and a window one row short
// asked to grow and given its size back.  The test plays the terminal's part
// in answering.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "pty_session.h"

namespace cascadix {
namespace {

using namespace testing;

const std::string TitlePrompt = "            Press: Esc key to Exit, any other key to continue....";
const std::string HelpLine =
    " ESCape,  Space Bar or -> to Proceed,  BS or <- Backup   Brackenhallowmirefield";
const std::string StyleRequest = "\x1bP$q q\x1b\\";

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

struct StyleCase {
    const char* name;
    std::vector<std::string> answer;  // the terminal's answer, in pieces
    std::string handBack;             // the program's last bytes
};

TEST(TerminalAnswers, CursorStyleIsHandedBackAsTheTerminalReportedIt) {
    const std::string clear = "\x1b[0m\x1b[H\x1b[2J";
    const StyleCase cases[] = {
        {"steady block", {"\x1bP1$r2 q\x1b\\"}, clear + "\x1b[2 q\x1b[?25h"},
        {"steady bar", {"\x1bP1$r6 q\x1b\\"}, clear + "\x1b[6 q\x1b[?25h"},
        {"split across reads", {"\x1bP1", "$r4", " q\x1b", "\\"}, clear + "\x1b[4 q\x1b[?25h"},
        {"the older answer form", {"\x1bP0$r1 q\x1b\\"}, clear + "\x1b[1 q\x1b[?25h"},
        {"request refused: the default style", {"\x1bP0$r\x1b\\"}, clear + "\x1b[0 q\x1b[?25h"},
        {"no answer: the default style", {}, clear + "\x1b[0 q\x1b[?25h"},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PtySession session(CASCADIX_PROGRAM);
        // The question comes first, and the title without waiting for an answer.
        ASSERT_TRUE(showsTitle(session));
        EXPECT_EQ(session.output().rfind(StyleRequest, 0), 0u);
        sendInPieces(session, c.answer);
        // The answer is no key: the title stays.
        session.pump(Timeout(50));
        EXPECT_EQ(session.screen().rowText(25), TitlePrompt);
        EXPECT_EQ(leaveFromTitle(session), c.handBack);
    }
}

TEST(TerminalAnswers, AnswersAmongTypedKeysAreNoKeys) {
    PtySession session(CASCADIX_PROGRAM);
    ASSERT_TRUE(showsTitle(session));
    // A cursor position report and the style answer around a Space that
    // enters the main screen, then Esc back to the title.
    session.send("\x1b[12;40R\x1bP1$r4 q\x1b\\ \x1b[?1;2c");
    ASSERT_TRUE(session.waitForText(25, HelpLine)) << session.screen().rowText(25);
    EXPECT_TRUE(session.waitForText(15, " Clock  : 0"));
    session.send("\x1b");
    ASSERT_TRUE(showsTitle(session));
    EXPECT_EQ(leaveFromTitle(session), "\x1b[0m\x1b[H\x1b[2J\x1b[4 q\x1b[?25h");
}

// The shell may change the cursor style while the program is stopped: on the
// way back the style is asked for again, and the new answer is the one the
// hand-back restores, at the next stop as at the end.
TEST(TerminalAnswers, AfterAResumeTheCursorStyleIsAskedForAgain) {
    const std::string clear = "\x1b[0m\x1b[H\x1b[2J";
    PtySession session(CASCADIX_PROGRAM);
    ASSERT_TRUE(showsTitle(session));
    session.send("\x1bP1$r2 q\x1b\\");  // a steady block
    session.pump(Timeout(50));
    const struct {
        std::string answer;    // to the question after the resume
        std::string handBack;  // the program's last bytes at the next stop
    } rounds[] = {
        {"\x1bP1$r6 q\x1b\\", clear + "\x1b[6 q\x1b[?25h"},  // a steady bar
        {"\x1bP1$r3 q\x1b\\", clear + "\x1b[3 q\x1b[?25h"},  // a blinking underline
    };
    std::string handBack = clear + "\x1b[2 q\x1b[?25h";
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.answer.substr(5, 1));
        std::size_t before = session.output().size();
        session.signal(SIGTSTP);
        ASSERT_TRUE(session.waitStopped());
        session.pump(Timeout(50));
        EXPECT_EQ(session.output().substr(before), handBack) << "at the stop";

        before = session.output().size();
        session.signal(SIGCONT);
        ASSERT_TRUE(session.waitContinued());
        ASSERT_TRUE(showsTitle(session));
        EXPECT_EQ(session.output().find(StyleRequest, before), before) << "asked first";
        session.send(round.answer);
        session.pump(Timeout(50));
        handBack = round.handBack;
    }
    EXPECT_EQ(leaveFromTitle(session), handBack);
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

TEST(TerminalSize, ASizeTheUserChoseAfterGrowingStays) {
    SpawnOptions options;
    options.rows = 24;
    PtySession session(CASCADIX_PROGRAM, {}, options);
    ASSERT_TRUE(session.waitForBytes(0, 1));
    session.pump(Timeout(50));
    session.resize(25, 80);  // the terminal grows as asked
    ASSERT_TRUE(showsTitle(session));
    session.resize(30, 90);  // then the user makes it larger still
    session.pump(Timeout(50));
    const std::size_t before = session.output().size();
    session.send("\x1b");
    ASSERT_TRUE(session.waitExit().has_value());
    EXPECT_FALSE(asksForASize(session.output().substr(before)));
}

}  // namespace
}  // namespace cascadix
