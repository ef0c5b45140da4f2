// The real program inside tmux, with TERM=screen for tmux's own terminal: what
// tmux draws from the program's bytes shows the screen model exactly, over a
// walk through the steps, the count reset, and the title and main screen in
// turn.  tmux has its own idea of every cell, and redraws through a terminal
// description without back-colour erase, so the erase of a new picture and
// every cursor move and repeat must mean to it what they mean to the renderer.
// With its status line on in 24 rows, the pane is too small, and the notice
// says what the status line takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/key_bytes.h"
#include "support/pty_session.h"
#include "support/rule_model.h"
#include "support/screen_match.h"

namespace cascadix {
namespace {

using namespace testing;

class ProgramInTmux : public ::testing::Test {
  public:
    void SetUp() override {
        if (::access(TMUX_PROGRAM, X_OK) != 0) {
            GTEST_SKIP() << "tmux is not installed (tools/install-deps tmux)";
        }
        // No status line, so that the pane is the whole 80x25 terminal.
        start("off", 25);
    }
    // tmux with its status line on or off, in a terminal of `rows` rows.
    void start(const std::string& status, int rows) {
        TearDown();
        socketName = "cascadix-test-" + std::to_string(::getpid());
        configFile = ::testing::TempDir() + socketName + ".conf";
        std::ofstream(configFile) << "set -g status " << status
                                  << "\nset -g default-terminal screen\nset -sg escape-time 10\n";
        SpawnOptions options;
        options.rows = rows;
        options.environment = {"LANG=C", "LC_ALL=C", "TERM=screen", "PATH=/usr/bin:/bin",
                               "TMUX_TMPDIR=" + ::testing::TempDir()};
        session = std::make_unique<PtySession>(
            TMUX_PROGRAM,
            std::vector<std::string>{"-u", "-L", socketName, "-f", configFile, "new-session",
                                     CASCADIX_PROGRAM},
            options);
    }
    void TearDown() override {
        session.reset();
        if (!socketName.empty()) {
            const std::string kill =
                std::string(TMUX_PROGRAM) + " -L " + socketName + " kill-server >/dev/null 2>&1";
            [[maybe_unused]] const int ignored = std::system(kill.c_str());
            std::remove(configFile.c_str());
        }
    }

    // Sends `typed` and waits until the terminal shows the model after `keys`.
    std::string typeAndCompare(const std::string& typed, const std::vector<PcKey>& keys) {
        session->send(typed);
        const TextScreen model = ruleModelAfter(keys);
        const auto shows = [&](const EmulatedTerminal& t) {
            return firstDifference(t, model, {.cursorShape = false}).empty();
        };
        if (session->waitFor(shows)) {
            return {};
        }
        return firstDifference(session->screen(), model, {.cursorShape = false});
    }

    // The lines of the pane's history, as tmux counts them.
    std::string historySize() const {
        const std::string command = std::string(TMUX_PROGRAM) + " -L " + socketName +
                                    " display -p '#{history_size}' 2>/dev/null";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[64];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
                out += buffer;
            }
            ::pclose(pipe);
        }
        return out;
    }

    std::string socketName;
    std::string configFile;
    std::unique_ptr<PtySession> session;
};

TEST_F(ProgramInTmux, EveryScreenOfAWalkIsExact) {
    std::vector<PcKey> keys;
    ASSERT_EQ(typeAndCompare("", keys), "") << "title";
    keys.push_back(PcKey::ordinary('x'));
    ASSERT_EQ(typeAndCompare("x", keys), "") << "main screen built";
    // Forward in steps of a few keys, through the count reset, then back.
    struct Leg {
        int keys;
        const KeyBytes& key;
        int direction;
    };
    const Leg legs[] = {{1, key::Space, 1},  {9, key::Right, 1}, {30, key::Space, 1},
                        {23, key::Space, 1}, {2, key::Space, 1}, {7, key::BackspaceAsDel, -1},
                        {8, key::Left, -1}};
    int step = 0;
    for (const Leg& leg : legs) {
        std::string typed;
        for (int i = 0; i < leg.keys; ++i) {
            typed += leg.key.sent;
            keys.push_back(leg.key.code);
        }
        step += leg.direction * leg.keys;
        ASSERT_EQ(typeAndCompare(typed, keys), "") << "at step " << step;
    }
    keys.push_back(key::Esc.code);
    ASSERT_EQ(typeAndCompare(key::Esc.sent, keys), "") << "back to the title";
    keys.push_back(PcKey::ordinary('x'));
    ASSERT_EQ(typeAndCompare("x", keys), "") << "main screen again";
    keys.push_back(key::Esc.code);
    ASSERT_EQ(typeAndCompare(key::Esc.sent, keys), "") << "the title again";
    session->send(key::Esc.sent);
    EXPECT_TRUE(session->waitExit().has_value()) << "tmux ends with the program";
}

// tmux keeps a copy of the screen in the pane's history when the display is
// erased whole or from (1, 1) to the end (its scroll-on-clear): after the
// title, the main screen and the title again, the history holds nothing.
TEST_F(ProgramInTmux, ThePaneKeepsNoCopyOfTheProgramsScreens) {
    std::vector<PcKey> keys;
    ASSERT_EQ(typeAndCompare("", keys), "") << "title";
    keys.push_back(PcKey::ordinary('x'));
    ASSERT_EQ(typeAndCompare("x", keys), "") << "main screen built";
    keys.push_back(key::Esc.code);
    ASSERT_EQ(typeAndCompare(key::Esc.sent, keys), "") << "back to the title";
    EXPECT_EQ(historySize(), "0\n");
}

// A terminal of 24 rows: tmux's status line leaves the program 23, two short,
// and one of the two is the status line's, so the notice says how to hide it.
TEST_F(ProgramInTmux, TheNoticeNamesTheStatusLineWhenItTakesOneOfTheRowsMissing) {
    start("on", 24);
    const std::vector<std::string> notice = {
        "Terminal too small",
        "need 80x25, have 80x23",
        "Enlarge the window by 2 rows.",
        "tmux's status line takes a row;",
        "tmux set status off hides it in this session.",
    };
    const auto shows = [&](const EmulatedTerminal& t) {
        for (std::size_t i = 0; i < notice.size(); ++i) {
            const std::string row = t.rowText(11 + static_cast<int>(i));
            const std::size_t first = row.find_first_not_of(' ');
            if (first == std::string::npos || row.substr(first) != notice[i]) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(session->waitFor(shows)) << session->screen().rowText(13) << "\n"
                                         << session->screen().rowText(14);
    session->send(key::Esc.sent);
    EXPECT_TRUE(session->waitExit().has_value()) << "Esc leaves from the notice";
}

}  // namespace
}  // namespace cascadix
