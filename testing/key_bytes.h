// Keys as a terminal sends them and as the program receives them, for the
// tests and benchmarks that type at the real program.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace cascadix::testing {

struct KeyBytes {
    std::string sent;  // what the terminal sends
    std::string code;  // the PC key code the program receives
};

namespace key {
inline const KeyBytes Space{" ", " "};
inline const KeyBytes Right{"\x1b[C", std::string("\0\x4d", 2)};
inline const KeyBytes Left{"\x1bOD", std::string("\0\x4b", 2)};  // the SS3 form
inline const KeyBytes Up{"\x1b[A", std::string("\0\x48", 2)};
inline const KeyBytes BackspaceAsDel{"\x7f", "\x08"};  // what most terminals send
inline const KeyBytes BackspaceAsBs{"\x08", "\x08"};
inline const KeyBytes Esc{"\x1b", "\x1b"};
inline const KeyBytes Rejected{"q", "q"};  // no command: a beep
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

inline std::vector<std::string> codes(const std::vector<KeyBytes>& keys) {
    std::vector<std::string> out;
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
