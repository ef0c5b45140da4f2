// The real program inside tmux, with TERM=screen for tmux's own terminal: what
// tmux draws from the program's bytes shows the screen model exactly, over a
// walk through the steps, the count reset, and the title and main screen in
// turn.  tmux has its own idea of every cell, and redraws through a terminal
// description without back-colour erase, so the erase of a new picture and
// every cursor move and repeat must mean to it what they mean to the renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "key_bytes.h"
#include "pty_session.h"
#include "rule_model.h"
#include "screen_match.h"

namespace cascadix {
namespace {

using namespace testing;

class ProgramInTmux : public ::testing::Test {
  public:
    void SetUp() override {
        if (::access(TMUX_PROGRAM, X_OK) != 0) {
            GTEST_SKIP() << "tmux is not installed (tools/install-deps tmux)";
        }
        socketName = "cascadix-test-" + std::to_string(::getpid());
        configFile = ::testing::TempDir() + socketName + ".conf";
        // No status line, so that the pane is the whole 80x25 terminal.
        std::ofstream(configFile)
            << "set -g status off\nset -g default-terminal screen\nset -sg escape-time 10\n";
        SpawnOptions options;
        options.environment = {"LANG=C", "LC_ALL=C", "TERM=screen", "PATH=/usr/bin:/bin",
                               "TMUX_TMPDIR=" + ::testing::TempDir()};
        session = std::make_unique<PtySession>(
            TMUX_PROGRAM,
            std::vector<std::string>{"-u", "-L", socketName, "-f", configFile, "new-session",
                                     CASCADIX_PROGRAM},
            options);
    }
    void TearDown() override {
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

}  // namespace
}  // namespace cascadix
