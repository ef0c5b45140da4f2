// Console input records as the program's keys: a key press becomes the PC key
// the terminal's key decoder would give for it, everything else is nothing.
// Pure: no console is needed.
#pragma once

#include <windows.h>

#include <optional>

#include "screen/pc_key.h"

namespace cascadix {

struct KeyPress {
    PcKey key;
    int count = 1;  // how many times it was pressed (held keys repeat)
    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// The key a record presses; nothing for a release, a lone modifier, Ctrl+Break
// (the control handler answers it) and every record that is no key.
std::optional<KeyPress> interpretInput(const INPUT_RECORD& record);

}  // namespace cascadix
