// The real program under stress on a pseudo-terminal: a storm of resizes
// while keys flow, a reader that stops reading, and every way out from the
// main screen (signals, hang-up, abort, suspend and resume), each checked
// against the rule model's screen for the same keys and against the terminal
// modes as they were found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/key_bytes.h"
#include "support/process_stats.h"
#include "support/pty_session.h"
#include "support/rule_model.h"
#include "support/screen_match.h"

namespace cascadix {
namespace {

using namespace testing;
using namespace std::chrono_literals;

using namespace key;

// The screen the rules give for the keys sent so far.
class Model {
  public:
    void add(const KeyBytes& key) { keys_.push_back(key.code); }
    void add(const std::vector<KeyBytes>& keys) {
        for (const KeyBytes& k : keys) {
            add(k);
        }
    }
    TextScreen screen() const { return ruleModelAfter(keys_); }

  private:
    std::vector<PcKey> keys_;
};

// Waits until the terminal shows the model, every bell included.
::testing::AssertionResult showsModel(PtySession& session, const Model& model,
                                      Timeout timeout = DefaultTimeout) {
    const std::string difference = awaitModel(session, model.screen(), timeout);
    if (difference.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << difference;
}

// Our own descriptor of the program's terminal: the same open file, so its
// status flags are the program's.
int sharedTerminalFd(const PtySession& session) {
    namespace fs = std::filesystem;
    const fs::path terminal = fs::read_symlink("/proc/" + std::to_string(session.pid()) + "/fd/0");
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == terminal) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return -1;
}

// The system call a process is blocked in: its number, then its arguments.
std::string currentSyscall(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string line;
    std::getline(in, line);
    return line;
}

void sendSlowly(PtySession& session, const std::vector<KeyBytes>& keys, Timeout over) {
    const auto gap = over / static_cast<int>(keys.size());
    for (const KeyBytes& k : keys) {
        session.send(k.sent);
        std::this_thread::sleep_for(gap);
    }
}

// The title screen first: keys typed before the program sets raw mode would
// meet the terminal's line editing.
struct MainScreen {
    explicit MainScreen(const SpawnOptions& options = {}) : session(CASCADIX_PROGRAM, {}, options) {
        ready = showsModel(session, model);
        if (!ready) {
            return;
        }
        const std::vector<KeyBytes> keys{Space, Space, Right, Space, BackspaceAsDel, Space};
        for (const KeyBytes& k : keys) {
            session.send(k.sent);
        }
        model.add(keys);
        ready = showsModel(session, model);
    }
    PtySession session;
    Model model;
    ::testing::AssertionResult ready = ::testing::AssertionFailure();
};

::testing::AssertionResult handedBack(const PtySession& session, const TerminalModes& found) {
    const EmulatedTerminal& s = session.screen();
    if (!(session.modes() == found)) {
        return ::testing::AssertionFailure()
               << "modes " << describe(session.modes()) << ", found " << describe(found);
    }
    if (!s.blank()) {
        return ::testing::AssertionFailure() << "not blank: " << s.rowText(1);
    }
    if (!s.cursorVisible()) {
        return ::testing::AssertionFailure() << "cursor hidden";
    }
    if (s.cursorRow() != 1 || s.cursorColumn() != 1) {
        return ::testing::AssertionFailure()
               << "cursor at " << s.cursorRow() << "," << s.cursorColumn();
    }
    if (s.cursorShape() != CursorShape::Block) {
        return ::testing::AssertionFailure() << "cursor not in the terminal's own shape";
    }
    return ::testing::AssertionSuccess();
}

TEST(Hardening, ResizeStormWhileKeysFlowEndsOnTheExactScreen) {
    MainScreen m;
    ASSERT_TRUE(m.ready);
    std::mt19937 random(7);
    std::uniform_int_distribution rows(1, 100), columns(1, 300);
    const std::vector<KeyBytes> keys = keyMix(300, 11);
    int small = 0;
    int rowsNow = 25;
    int columnsNow = 80;
    for (int i = 0; i < 300; ++i) {
        int r = rows(random), c = columns(random);
        if (i < 3) {
            r = c = 1 + i;  // the smallest sizes for sure
        }
        const bool fits = r >= 25 && c >= 80;
        small += fits ? 0 : 1;
        // A key taken while the notice shows is dropped.  The program reads
        // the resize (its signal, one byte on its self-pipe) before the key
        // is sent, and the key before the next resize, so that the key meets
        // the size it was sent at.
        const KeyBytes& key = keys[static_cast<std::size_t>(i)];
        const std::uint64_t read = m.session.programBytesRead();
        m.session.resize(r, c);
        const bool resized = r != rowsNow || c != columnsNow;
        rowsNow = r;
        columnsNow = c;
        ASSERT_TRUE(m.session.waitProgramRead(read, resized ? 1 : 0)) << "the resize taken";
        const std::uint64_t readThen = m.session.programBytesRead();
        m.session.send(key.sent);
        if (fits) {
            m.model.add(key);
        }
        ASSERT_TRUE(m.session.waitProgramRead(readThen, key.sent.size())) << "the key taken";
        m.session.pump(std::chrono::milliseconds(random() % 2));
        ASSERT_TRUE(m.session.running()) << "after size " << c << "x" << r;
    }
    EXPECT_GT(small, 30);
    m.session.resize(25, 80);
    EXPECT_TRUE(showsModel(m.session, m.model));
    ASSERT_TRUE(m.session.running());
    m.session.send(Space.sent);  // and it still takes keys
    m.model.add(Space);
    EXPECT_TRUE(showsModel(m.session, m.model));
    EXPECT_EQ(m.session.errorOutput(), "");
}

// O_NONBLOCK set on the terminal by someone else sharing it, or not.
class SlowReader : public ::testing::TestWithParam<bool> {};

TEST_P(SlowReader, NoKeyIsLostAndTheProgramWaitsWithoutSpinning) {
    const bool nonBlocking = GetParam();
    MainScreen m;
    ASSERT_TRUE(m.ready);
    const int fd = sharedTerminalFd(m.session);
    ASSERT_GE(fd, 0);
    if (nonBlocking) {
        ASSERT_EQ(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
    }
    const TerminalModes found{m.session.modesBefore().settings, ::fcntl(fd, F_GETFL)};

    // 500 keys over 2 s, and nothing read: the frames fill the terminal's
    // buffers and the program's writes stall.
    const std::vector<KeyBytes> keys = keyMix(500, nonBlocking ? 3 : 5);
    const ProcessStats before = readProcessStats(m.session.pid());
    sendSlowly(m.session, keys, 2s);
    const ProcessStats after = readProcessStats(m.session.pid());
    const std::string syscall = currentSyscall(m.session.pid());
    m.model.add(keys);

    // Stalled on its output: neither woken by each key that came nor busy.
    if (!nonBlocking) {
        EXPECT_EQ(syscall.substr(0, 2), "1 ") << "in write(): " << syscall;
    }
    const long wakeUps = after.voluntarySwitches - before.voluntarySwitches;
    EXPECT_LT(wakeUps, static_cast<long>(keys.size() / 2));
    const double cpu = after.runMilliseconds - before.runMilliseconds;
    EXPECT_LT(cpu, 200.0) << "ms of CPU in 2 s of blocked output";
    EXPECT_TRUE(showsModel(m.session, m.model, 10s));

    m.session.send(Esc.sent);
    m.model.add(Esc);
    ASSERT_TRUE(showsModel(m.session, m.model));
    m.session.send(Esc.sent);
    const auto status = m.session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shellStatus(), 0);
    EXPECT_TRUE(handedBack(m.session, TerminalModes{found.settings, ::fcntl(fd, F_GETFL)}));
    EXPECT_EQ(::fcntl(fd, F_GETFL), found.statusFlags) << "status flags as found";
}

INSTANTIATE_TEST_SUITE_P(Output, SlowReader, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NonBlocking" : "Blocking"; });

struct WayOut {
    const char* name;
    int signal;  // 0: Esc to the title, then Esc
    int status;  // as the shell shows it
    bool signalled;
    friend void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }
};

class WaysOutOfTheMainScreen : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOutOfTheMainScreen, GiveTheTerminalBackWithTheirStatus) {
    const WayOut way = GetParam();
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);  // for SIGABRT
    MainScreen m;
    ASSERT_TRUE(m.ready);
    EXPECT_FALSE(m.session.modes() == m.session.modesBefore()) << "raw mode while running";
    if (way.signal == 0) {
        m.session.send(Esc.sent);
        m.model.add(Esc);
        ASSERT_TRUE(showsModel(m.session, m.model)) << "back at the title";
        m.session.send(Esc.sent);
    } else {
        m.session.signal(way.signal);
    }
    const auto status = m.session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->signalled, way.signalled);
    EXPECT_EQ(status->shellStatus(), way.status);
    EXPECT_TRUE(handedBack(m.session, m.session.modesBefore()));
    EXPECT_EQ(m.session.errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Program, WaysOutOfTheMainScreen,
                         ::testing::Values(WayOut{"Esc", 0, 0, false},
                                           WayOut{"SIGTERM", SIGTERM, 143, false},
                                           WayOut{"SIGHUP", SIGHUP, 129, false},
                                           WayOut{"SIGINT", SIGINT, 130, false},
                                           WayOut{"SIGQUIT", SIGQUIT, 131, false},
                                           WayOut{"SIGABRT", SIGABRT, 128 + SIGABRT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key the main screen refuses and the keys that leave, in one write: the
// program ends before it shows another frame, and the beep still due goes
// out ahead of the hand-back.  The last ESC only lets the one before it
// stand for itself at once.
TEST(Hardening, ABeepStillDueAtTheEndSoundsBeforeTheHandBack) {
    MainScreen m;
    ASSERT_TRUE(m.ready);
    const int bells = m.session.screen().bells();
    const std::size_t before = m.session.output().size();
    m.session.send(Rejected.sent + Esc.sent + Esc.sent + Esc.sent);
    const auto status = m.session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shellStatus(), 0);
    EXPECT_EQ(m.session.screen().bells(), bells + 1);
    // The cursor back in the style the terminal reported: a blinking block.
    EXPECT_EQ(m.session.output().substr(before),
              "\a\x1b[0m\x1b[H\x1b[K\n\x1b[J\x1b[H\x1b[1 q\x1b[?25h");
    EXPECT_TRUE(handedBack(m.session, m.session.modesBefore()));
}

TEST(Hardening, HangUpEndsTheProgramPromptlyEvenWhileItsOutputIsBlocked) {
    for (const bool blocked : {false, true}) {
        MainScreen m;
        ASSERT_TRUE(m.ready);
        if (blocked) {
            sendSlowly(m.session, keyMix(300, 9), 300ms);
        }
        m.session.closeTerminal();
        const auto status = m.session.waitExit();
        ASSERT_TRUE(status) << (blocked ? "blocked: " : "") << "still running after the hang-up";
        EXPECT_EQ(status->shellStatus(), 129);
    }
}

// Signals that arrive while a write is stalled are acted on, not lost in it.
TEST(Hardening, SignalsDuringBlockedOutputAreNotLost) {
    {
        // A resize to a small terminal: the notice, not the 80x25 frame.
        MainScreen m;
        ASSERT_TRUE(m.ready);
        const std::uint64_t read = m.session.programBytesRead();
        sendSlowly(m.session, keyMix(300, 13), 300ms);
        ASSERT_EQ(currentSyscall(m.session.pid()).substr(0, 2), "1 ") << "blocked in write()";
        m.session.resize(10, 40);
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(m.session.waitForText(6, "need 80x25, have 40x10"))
            << m.session.screen().rowText(6);
        // Every key read, and the resize's byte on the self-pipe, before the
        // window grows back.
        ASSERT_TRUE(m.session.waitProgramRead(read, sentBytes(keyMix(300, 13)).size() + 1));
        m.session.resize(25, 80);
        // The keys taken before the notice act, those still waiting to be
        // read when it showed are dropped there: the screen is that of the
        // first so many keys, and the program takes keys again after it.
        std::vector<TextScreen> prefixes{m.model.screen()};
        std::vector<TextScreen> thenSpace;
        Model model = m.model;
        for (const KeyBytes& k : keyMix(300, 13)) {
            Model spaced = model;
            spaced.add(Space);
            thenSpace.push_back(spaced.screen());
            model.add(k);
            prefixes.push_back(model.screen());
        }
        model.add(Space);
        thenSpace.push_back(model.screen());
        const auto showsOneOf = [&](const std::vector<TextScreen>& screens) {
            return m.session.waitFor([&](const EmulatedTerminal& terminal) {
                for (const TextScreen& screen : screens) {
                    if (firstDifference(terminal, screen).empty()) {
                        return true;
                    }
                }
                return false;
            });
        };
        EXPECT_TRUE(showsOneOf(prefixes)) << "the screen of no first so many keys";
        m.session.send(Space.sent);
        EXPECT_TRUE(showsOneOf(thenSpace)) << "no Space taken after them";
    }
    for (const bool resizedFirst : {false, true}) {
        // SIGTERM while nobody reads: the program ends without waiting for
        // the reader; what it could not write of the hand-back is dropped,
        // the modes are restored all the same.  A resize first cuts the
        // stalled write short, so that SIGTERM meets the next one, which
        // finds the terminal full and has written nothing.
        SCOPED_TRACE(resizedFirst ? "resized first" : "SIGTERM alone");
        MainScreen m;
        ASSERT_TRUE(m.ready);
        sendSlowly(m.session, keyMix(300, 17), 300ms);
        ASSERT_EQ(currentSyscall(m.session.pid()).substr(0, 2), "1 ") << "blocked in write()";
        if (resizedFirst) {
            m.session.resize(30, 90);
            std::this_thread::sleep_for(100ms);
            ASSERT_EQ(currentSyscall(m.session.pid()).substr(0, 2), "1 ") << "in write() again";
        }
        m.session.signal(SIGTERM);
        std::this_thread::sleep_for(2s);
        const std::string syscall = currentSyscall(m.session.pid());
        EXPECT_EQ(syscall, "") << "still running, in " << syscall;
        const auto status = m.session.waitExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->shellStatus(), 143);
        EXPECT_TRUE(m.session.modes() == m.session.modesBefore()) << describe(m.session.modes());
    }
}

// Each suspend hands the terminal back, the second and third after a resume
// as the first did, and the keys typed while the program is stopped meet the
// shell's line editing: they are not the program's keys after the resume.
TEST(Hardening, EverySuspendHandsBackAndKeysTypedWhileStoppedAreDropped) {
    MainScreen m;
    ASSERT_TRUE(m.ready);
    const std::vector<KeyBytes> typedWhileStopped{Space, Right, Rejected};
    const KeyBytes probes[] = {Right, Space, BackspaceAsBs};
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("suspend " + std::to_string(round));
        m.session.signal(SIGTSTP);
        ASSERT_TRUE(m.session.waitStopped());
        m.session.pump(100ms);
        EXPECT_TRUE(handedBack(m.session, m.session.modesBefore())) << "while stopped";
        m.session.send(sentBytes(typedWhileStopped));
        m.session.pump(50ms);

        m.session.signal(SIGCONT);
        ASSERT_TRUE(m.session.waitContinued());
        EXPECT_TRUE(showsModel(m.session, m.model)) << "repainted, without the keys typed";
        EXPECT_FALSE(m.session.modes() == m.session.modesBefore()) << "raw mode again";
        // A key typed now comes after any the program might have read.
        const KeyBytes& probe = probes[round - 1];
        m.session.send(probe.sent);
        m.model.add(probe);
        EXPECT_TRUE(showsModel(m.session, m.model)) << "only the key typed after the resume";
    }
    m.session.signal(SIGTERM);
    const auto status = m.session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shellStatus(), 143);
    EXPECT_TRUE(handedBack(m.session, m.session.modesBefore()));
}

TEST(Hardening, SuspendAndResumeOnTheMainScreen) {
    MainScreen m;
    ASSERT_TRUE(m.ready);
    m.session.signal(SIGTSTP);
    ASSERT_TRUE(m.session.waitStopped());
    m.session.pump(100ms);
    EXPECT_TRUE(handedBack(m.session, m.session.modesBefore())) << "while stopped";

    m.session.signal(SIGCONT);
    ASSERT_TRUE(m.session.waitContinued());
    EXPECT_TRUE(showsModel(m.session, m.model)) << "the whole screen repainted";
    EXPECT_FALSE(m.session.modes() == m.session.modesBefore()) << "raw mode again";
    m.session.send(Right.sent);
    m.model.add(Right);
    EXPECT_TRUE(showsModel(m.session, m.model));

    // Stopped by someone else, without a chance to hand the terminal back;
    // meanwhile the shell puts the modes back.  On resume the program takes
    // raw mode again and repaints.
    m.session.signal(SIGSTOP);
    ASSERT_TRUE(m.session.waitStopped());
    const int fd = sharedTerminalFd(m.session);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &m.session.modesBefore().settings), 0);
    const std::size_t received = m.session.bytesReceived();
    m.session.signal(SIGCONT);
    ASSERT_TRUE(m.session.waitContinued());
    // The repaint of the whole screen comes once raw mode is back.
    ASSERT_TRUE(m.session.waitForBytes(received, 1000));
    EXPECT_FALSE(m.session.modes() == m.session.modesBefore()) << "raw mode again";
    m.session.send(BackspaceAsDel.sent);  // DEL: the line editing would have eaten it
    m.model.add(BackspaceAsDel);
    EXPECT_TRUE(showsModel(m.session, m.model));

    m.session.signal(SIGTERM);
    const auto status = m.session.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->shellStatus(), 143);
    EXPECT_TRUE(handedBack(m.session, m.session.modesBefore()));
}

// A shell takes the terminal while its job is stopped, so the window's
// resizes meanwhile signal the shell, not the program: on "fg" the program
// reads the size itself and shows what fits it before it takes a key.  A
// key typed while it was stopped is dropped: by a suspend, which gave the
// terminal back, at once; after a stop from outside, at the notice.
TEST(Hardening, AResumeShowsTheSizeTheWindowTookWhileStopped) {
    for (const int stop : {SIGTSTP, SIGSTOP}) {
        SCOPED_TRACE(stop == SIGTSTP ? "SIGTSTP" : "SIGSTOP");
        SpawnOptions options;
        options.shellTakesTerminalWhileStopped = true;
        MainScreen m(options);
        ASSERT_TRUE(m.ready);
        m.session.signal(stop);
        ASSERT_TRUE(m.session.waitStopped());
        m.session.resize(10, 40);
        m.session.send(Space.sent);
        m.session.pump(50ms);
        m.session.foreground();
        ASSERT_TRUE(m.session.waitContinued());
        EXPECT_TRUE(m.session.waitForText(6, "need 80x25, have 40x10"))
            << m.session.screen().rowText(6);
        m.session.pump(100ms);
        m.session.resize(25, 80);
        EXPECT_TRUE(showsModel(m.session, m.model)) << "the screen again, without the key";
    }
}

// A resize and a resume each repaint once (a suspend erases the screen once
// more, in the hand-back); then the program is quiet until the next key or
// signal.
TEST(Hardening, AfterAResizeOrAResumeTheProgramFallsQuiet) {
    const struct {
        const char* name;
        std::size_t erases;
        int stop;  // 0: a resize
    } cases[] = {
        {"resize", 1, 0},
        {"suspend and resume", 2, SIGTSTP},
        {"stopped from outside, continued", 1, SIGSTOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainScreen m;
        ASSERT_TRUE(m.ready);
        const std::size_t before = m.session.output().size();
        if (c.stop == 0) {
            m.session.resize(30, 90);
        } else {
            m.session.signal(c.stop);
            ASSERT_TRUE(m.session.waitStopped());
            m.session.signal(SIGCONT);
            ASSERT_TRUE(m.session.waitContinued());
        }
        EXPECT_TRUE(showsModel(m.session, m.model));
        m.session.pump(300ms);
        const std::string repaint = m.session.output().substr(before);
        // The whole screen erased: row 1, then from row 2 to the end.
        const std::string erase = "\x1b[H\x1b[K\n\x1b[J";
        std::size_t erases = 0;
        for (std::size_t at = repaint.find(erase); at != std::string::npos;
             at = repaint.find(erase, at + 1)) {
            ++erases;
        }
        EXPECT_EQ(erases, c.erases) << "screens erased";
        const std::size_t settled = m.session.bytesReceived();
        const ProcessStats idleFrom = readProcessStats(m.session.pid());
        m.session.pump(500ms);
        m.session.pump(10ms);
        const ProcessStats idleTo = readProcessStats(m.session.pid());
        EXPECT_EQ(m.session.bytesReceived(), settled) << "still writing";
        EXPECT_LT(idleTo.runMilliseconds - idleFrom.runMilliseconds, 100.0) << "ms of CPU idle";
    }
}

}  // namespace
}  // namespace cascadix
