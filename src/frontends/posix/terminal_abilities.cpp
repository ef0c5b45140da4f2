// Reads a terminal type's entry from the terminfo database (ncurses' tinfo)
// and keeps only the two abilities the frames need.
#include "frontends/posix/terminal_abilities.h"

#include <unistd.h>

// term.h defines short macros (lines, columns, ...): it comes last.
#include <term.h>

namespace cascadix {

TerminalAbilities terminalAbilities(const char* name) {
    TerminalAbilities abilities{false, false};
    if (name == nullptr || *name == '\0') {
        return abilities;
    }
    // The entry is loaded as the current one only to be read, and then
    // dropped, so that whatever was current before stays current.
    TERMINAL* const previous = set_curterm(nullptr);
    int found = 0;
    // setupterm gives 0 (OK) and sets found to 1 when the entry was loaded.
    if (setupterm(name, STDOUT_FILENO, &found) == 0 && found == 1) {
        abilities.backColourErase = tigetflag("bce") > 0;
        // NULL: absent from the entry; (char*)-1: not a string capability.
        const char* const rep = tigetstr("rep");
        abilities.repeat = rep != nullptr && rep != reinterpret_cast<char*>(-1);  // NOLINT
        del_curterm(cur_term);
    }
    set_curterm(previous);
    return abilities;
}

}  // namespace cascadix
