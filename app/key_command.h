// The three commands of the step loop, and the keys that give them.
#pragma once

#include <optional>
#include <string_view>

namespace cascadix {

enum class KeyCommand { Proceed, Backup, StopCount };

// The command a key gives, or nothing for a key the step loop does not accept.
// Keys are told apart by the code delivered alone.
constexpr std::optional<KeyCommand> commandForKey(std::string_view key) {
    using namespace std::string_view_literals;
    if (key == "\x1b"sv) {
        return KeyCommand::StopCount;  // Esc
    }
    if (key == " "sv || key == "\0\x4d"sv) {
        return KeyCommand::Proceed;  // Space, Right
    }
    if (key == "\x08"sv || key == "\0\x4b"sv) {
        return KeyCommand::Backup;  // Backspace, Left
    }
    return std::nullopt;
}

}  // namespace cascadix
