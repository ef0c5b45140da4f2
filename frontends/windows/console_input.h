// Console input records as the program's keys: a key press becomes the PC key
// code the terminal's key decoder would give for it, a buffer resize asks for
// a new picture, everything else is nothing.  Pure: no console is needed.
#pragma once

#include <windows.h>

#include <string>

namespace cascadix {

enum class InputKind { Nothing, Key, Resize };

struct ConsoleInput {
    InputKind kind = InputKind::Nothing;
    std::string key;  // for a Key: one character code, or 0 and a scan code
    int count = 0;    // for a Key: how many times it was pressed (held keys repeat)
    friend bool operator==(const ConsoleInput&, const ConsoleInput&) = default;
};

ConsoleInput interpretInput(const INPUT_RECORD& record);

}  // namespace cascadix
