// What a terminal type can do beyond the sequences every terminal takes, as
// the terminfo database describes it.
#pragma once

#include "terminal/terminal_bytes.h"

namespace cascadix {

// The abilities of the terminal type `name` (TERM), as its terminfo entry
// lists them: repeats where it has rep, the erase's colours where it has bce.
// Neither for a type the database has no entry for, or no name.
TerminalAbilities terminalAbilities(const char* name);

}  // namespace cascadix
