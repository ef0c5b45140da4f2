// What a terminal type can do beyond the sequences every terminal takes, as
// the terminfo database describes it.
#pragma once

namespace cascadix {

// The abilities the frames may rely on.
struct TerminalAbilities {
    bool repeat = false;           // CSI count b writes the last glyph again (rep)
    bool backColourErase = false;  // an erase leaves the background set (bce)
};

// The abilities of the terminal type `name` (TERM), as its terminfo entry
// lists them; neither for a type the database has no entry for, or no name.
TerminalAbilities terminalAbilities(const char* name);

}  // namespace cascadix
