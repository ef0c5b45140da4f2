// The abilities read for the terminal types users meet most, against what
// Debian's terminfo entries list (infocmp shows the same), and for a type
// with no entry.
#include "frontends/posix/terminal_abilities.h"

#include <gtest/gtest.h>
#include <unistd.h>

// term.h defines short macros (lines, columns, ...): it comes last.
#include <term.h>

namespace cascadix {
namespace {

struct AbilityCase {
    const char* term;
    bool repeat;
    bool backColourErase;
};

TEST(TerminalAbilities, AsTheTerminfoEntryListsThem) {
    const AbilityCase cases[] = {
        {"xterm-256color", true, true},
        {"linux", false, true},
        {"screen", false, false},
        {"rxvt-unicode-256color", false, true},
        {"tmux-256color", false, false},
        {"no-such-terminal-type", false, false},
        {"", false, false},
    };
    for (const AbilityCase& c : cases) {
        SCOPED_TRACE(c.term);
        const TerminalAbilities abilities = terminalAbilities(c.term);
        EXPECT_EQ(abilities.repeat, c.repeat);
        EXPECT_EQ(abilities.backColourErase, c.backColourErase);
    }
    EXPECT_FALSE(terminalAbilities(nullptr).repeat);
    EXPECT_FALSE(terminalAbilities(nullptr).backColourErase);
}

// The entry read is dropped again: a terminal the process had set up stays
// the current one.
TEST(TerminalAbilities, TheCurrentTerminalStaysCurrent) {
    int found = 0;
    ASSERT_EQ(setupterm("linux", STDOUT_FILENO, &found), 0);
    TERMINAL* const mine = cur_term;
    EXPECT_TRUE(terminalAbilities("xterm-256color").repeat);
    EXPECT_EQ(cur_term, mine);
    EXPECT_EQ(tigetstr("rep"), nullptr) << "still the linux entry, which has no rep";
    del_curterm(mine);
}

}  // namespace
}  // namespace cascadix
