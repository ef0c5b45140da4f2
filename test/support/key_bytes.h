// Keys as a terminal sends them and as the program receives them, for the
// tests and benchmarks that type at the real program.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "screen/pc_key.h"

namespace cascadix::testing {

struct KeyBytes {
    std::string sent;  // what the terminal sends
    PcKey code;        // the key the program receives
};

// The keys of the rules by the codes the rules give them, written out here
// rather than taken from the program's own names for them.
namespace pc {
inline constexpr PcKey Esc = PcKey::ordinary(27);
inline constexpr PcKey Space = PcKey::ordinary(32);
inline constexpr PcKey Backspace = PcKey::ordinary(8);
inline constexpr PcKey Right = PcKey::extended(77);
inline constexpr PcKey Left = PcKey::extended(75);
inline constexpr PcKey Up = PcKey::extended(72);
inline constexpr PcKey AnyKey = PcKey::ordinary('x');  // leaves the title like any key but Esc
}  // namespace pc

namespace key {
inline const KeyBytes Space{" ", pc::Space};
inline const KeyBytes Right{"\x1b[C", pc::Right};
inline const KeyBytes Left{"\x1bOD", pc::Left};  // the SS3 form
inline const KeyBytes Up{"\x1b[A", pc::Up};
inline const KeyBytes BackspaceAsDel{"\x7f", pc::Backspace};  // what most terminals send
inline const KeyBytes BackspaceAsBs{"\x08", pc::Backspace};
inline const KeyBytes Esc{"\x1b", pc::Esc};
inline const KeyBytes Rejected{"q", PcKey::ordinary('q')};  // no command: a beep
}  // namespace key

// Every key the step loop takes, in both Backspace forms, and two it
// rejects; no Esc, whose meaning depends on the silence after it.
inline std::vector<KeyBytes> keyMix(std::size_t count, unsigned seed) {
    const KeyBytes choices[] = {key::Space, key::Space,          key::Right,
                                key::Right, key::BackspaceAsDel, key::BackspaceAsBs,
                                key::Left,  key::Rejected,       key::Up};
    std::mt19937 random(seed);
    std::vector<KeyBytes> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(choices[random() % std::size(choices)]);
    }
    return keys;
}

inline std::vector<PcKey> codes(const std::vector<KeyBytes>& keys) {
    std::vector<PcKey> out;
    out.reserve(keys.size());
    for (const KeyBytes& k : keys) {
        out.push_back(k.code);
    }
    return out;
}

inline std::string sentBytes(const std::vector<KeyBytes>& keys) {
    std::string out;
    for (const KeyBytes& k : keys) {
        out += k.sent;
    }
    return out;
}

}  // namespace cascadix::testing
