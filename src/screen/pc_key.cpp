// A key as the key poll's bytes, and back.
#include "screen/pc_key.h"

namespace cascadix {

// Turns a key into one character byte, or a NUL and its scan code, and reads that form back.
std::string PcKey::bytes() const {
    if (!isExtended()) {
        return std::string(1, static_cast<char>(code_));
    }
    return std::string{'\0', static_cast<char>(scan_)};
}

std::optional<PcKey> PcKey::fromBytes(std::string_view bytes) {
    // A lone NUL is refused, since 0 only introduces a scan code.
    if (bytes.size() == 1 && bytes[0] != '\0') {
        return ordinary(static_cast<std::uint8_t>(bytes[0]));
    }
    if (bytes.size() == 2 && bytes[0] == '\0') {
        return extended(static_cast<std::uint8_t>(bytes[1]));
    }
    return std::nullopt;
}

}  // namespace cascadix
