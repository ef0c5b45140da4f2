// Keys as a terminal sends them and as the program receives them, for the
// tests and benchmarks that type at the real program.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "pc_key.h"

namespace cascadix::testing {

struct KeyBytes {
    std::string sent;  // what the terminal sends
    PcKey code;        // the key the program receives
};

namespace key {
inline const KeyBytes Space{" ", PcKey::ordinary(32)};
inline const KeyBytes Right{"\x1b[C", PcKey::extended(77)};
inline const KeyBytes Left{"\x1bOD", PcKey::extended(75)};  // the SS3 form
inline const KeyBytes Up{"\x1b[A", PcKey::extended(72)};
inline const KeyBytes BackspaceAsDel{"\x7f", PcKey::ordinary(8)};  // what most terminals send
inline const KeyBytes BackspaceAsBs{"\x08", PcKey::ordinary(8)};
inline const KeyBytes Esc{"\x1b", PcKey::ordinary(27)};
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
