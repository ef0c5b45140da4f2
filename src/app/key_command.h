// The three commands of the step loop, and the keys that give them.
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

}  // namespace cascadix
