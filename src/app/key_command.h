// The three commands of the step loop, and the keys that give them; and the
// digit keys of predict mode.
#pragma once

#include <optional>

#include "screen/pc_key.h"

namespace cascadix {

enum class KeyCommand { Proceed, Backup, StopCount };

// The command a key gives, or nothing for a key the step loop does not accept.
constexpr std::optional<KeyCommand> commandForKey(PcKey key) {
    if (key == keys::Esc) {
        return KeyCommand::StopCount;
    }
    if (key == keys::Space || key == keys::Right) {
        return KeyCommand::Proceed;
    }
    if (key == keys::Backspace || key == keys::Left) {
        return KeyCommand::Backup;
    }
    return std::nullopt;
}

// The value a hexadecimal digit key (0 to 9, A to F in either case) stands
// for in predict mode, or nothing for any other key.
constexpr std::optional<int> guessForKey(PcKey key) {
    const char code = static_cast<char>(key.code());
    if (code >= '0' && code <= '9') {
        return code - '0';
    }
    if (code >= 'A' && code <= 'F') {
        return code - 'A' + 10;
    }
    if (code >= 'a' && code <= 'f') {
        return code - 'a' + 10;
    }
    return std::nullopt;
}

}  // namespace cascadix
