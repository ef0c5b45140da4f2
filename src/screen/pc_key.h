// The program's keys as a PC keyboard gives them: an ordinary key by its
// character code, an extended key by 0 and its scan code.  The one table of
// scan codes, the keys by name, and the rules that fold keys a terminal
// cannot tell apart, for every front end and the tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cascadix {

class PcKey {
  public:
    // A character code, or 0 and a scan code.  A scan code beside a character
    // code is dropped: an ordinary key is told apart by its character alone,
    // as a PC's keyboard poll gives it (one byte, or 0 and the scan code).
    constexpr PcKey(std::uint8_t code, std::uint8_t scan)
        : code_(code), scan_(code == 0 ? scan : std::uint8_t{0}) {}
    static constexpr PcKey ordinary(std::uint8_t code) { return {code, 0}; }
    static constexpr PcKey extended(std::uint8_t scan) { return {0, scan}; }

    constexpr std::uint8_t code() const { return code_; }
    constexpr std::uint8_t scan() const { return scan_; }
    constexpr bool isExtended() const { return code_ == 0; }

    friend constexpr bool operator==(PcKey, PcKey) = default;

  private:
    std::uint8_t code_;
    std::uint8_t scan_;
};

// The keys that have a PC scan code of their own alone and with each of Shift,
// Ctrl and Alt.  Count is no key: it is the number of them.
enum class NamedKey {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

struct ScanCodes {
    NamedKey key;
    std::string_view name;
    std::uint8_t plain, shift, ctrl, alt;
};

// The key, its name, then its scan code alone, with Shift, with Ctrl and with
// Alt.  A PC gives a cursor key the same scan code with Shift as without.
// clang-format off
inline constexpr auto PcScanCodes = std::to_array<ScanCodes>({
    {NamedKey::Up,       "Up",        72,  72, 141, 152},
    {NamedKey::Down,     "Down",      80,  80, 145, 160},
    {NamedKey::Left,     "Left",      75,  75, 115, 155},
    {NamedKey::Right,    "Right",     77,  77, 116, 157},
    {NamedKey::Home,     "Home",      71,  71, 119, 151},
    {NamedKey::End,      "End",       79,  79, 117, 159},
    {NamedKey::PageUp,   "PageUp",    73,  73, 132, 153},
    {NamedKey::PageDown, "PageDown",  81,  81, 118, 161},
    {NamedKey::Insert,   "Insert",    82,  82, 146, 162},
    {NamedKey::Delete,   "Delete",    83,  83, 147, 163},
    {NamedKey::F1,       "F1",        59,  84,  94, 104},
    {NamedKey::F2,       "F2",        60,  85,  95, 105},
    {NamedKey::F3,       "F3",        61,  86,  96, 106},
    {NamedKey::F4,       "F4",        62,  87,  97, 107},
    {NamedKey::F5,       "F5",        63,  88,  98, 108},
    {NamedKey::F6,       "F6",        64,  89,  99, 109},
    {NamedKey::F7,       "F7",        65,  90, 100, 110},
    {NamedKey::F8,       "F8",        66,  91, 101, 111},
    {NamedKey::F9,       "F9",        67,  92, 102, 112},
    {NamedKey::F10,      "F10",       68,  93, 103, 113},
    {NamedKey::F11,      "F11",      133, 135, 137, 139},
    {NamedKey::F12,      "F12",      134, 136, 138, 140},
});
// clang-format on

namespace detail {
constexpr bool rowsFollowTheKeys() {
    for (std::size_t i = 0; i < PcScanCodes.size(); ++i) {
        if (static_cast<std::size_t>(PcScanCodes[i].key) != i) {
            return false;
        }
    }
    return true;
}
}  // namespace detail
static_assert(PcScanCodes.size() == static_cast<std::size_t>(NamedKey::Count),
              "one row of scan codes per named key");
static_assert(detail::rowsFollowTheKeys(), "the rows of scan codes are in the order of the keys");

// The modifier a named key is pressed with.
enum class Held { Nothing, Shift, Ctrl, Alt };

// Of more than one modifier held, Alt counts before Ctrl, and Ctrl before Shift.
constexpr Held heldModifier(bool shift, bool ctrl, bool alt) {
    return alt ? Held::Alt : ctrl ? Held::Ctrl : shift ? Held::Shift : Held::Nothing;
}

// The key a named key gives, alone or with a modifier.
constexpr PcKey namedKey(NamedKey key, Held held = Held::Nothing) {
    const ScanCodes& codes = PcScanCodes[static_cast<std::size_t>(key)];
    switch (held) {
        case Held::Shift:
            return PcKey::extended(codes.shift);
        case Held::Ctrl:
            return PcKey::extended(codes.ctrl);
        case Held::Alt:
            return PcKey::extended(codes.alt);
        case Held::Nothing:
            break;
    }
    return PcKey::extended(codes.plain);
}

// Alt and a key that types a character gives the key's own scan code, by rows
// of consecutive scan codes as on the keyboard; Shift does not change a
// letter's.  Backspace types BS or DEL.
struct ScanCodeRun {
    std::string_view characters;
    std::uint8_t first;
};
inline constexpr std::array<ScanCodeRun, 8> AltScanCodeRuns{{
    {"1234567890-=", 120},
    {"qwertyuiop[]", 16},
    {"asdfghjkl;'`", 30},
    {"\\zxcvbnm,./", 43},
    {"\b", 14},
    {"\x7f", 14},
    {"\t", 165},
    {"\r", 28},
}};

// Two keys that type a character alone have a scan code of their own with a
// modifier: Shift+Tab, and Ctrl+@ (Ctrl+2), which a terminal sends as NUL.
inline constexpr std::uint8_t ShiftTabScanCode = 15;
inline constexpr std::uint8_t CtrlAtScanCode = 3;

// Scan code of an extended key that has no PC counterpart: an unknown escape
// sequence, a character outside code page 437, a malformed byte.  The program
// answers it like any other key it does not use.
inline constexpr std::uint8_t UnknownScanCode = 0xFF;

namespace detail {
// The scan code Alt gives with each ASCII character.
inline constexpr std::array<std::uint8_t, 128> AltScanCodes = [] {
    std::array<std::uint8_t, 128> table{};
    table.fill(UnknownScanCode);
    for (const ScanCodeRun& run : AltScanCodeRuns) {
        for (std::size_t i = 0; i < run.characters.size(); ++i) {
            const auto c = static_cast<std::size_t>(static_cast<unsigned char>(run.characters[i]));
            const auto scan = static_cast<std::uint8_t>(run.first + i);
            table[c] = scan;
            if (c >= 'a' && c <= 'z') {
                table[c - 'a' + 'A'] = scan;
            }
        }
    }
    return table;
}();
}  // namespace detail

// Alt held with the key that types ASCII character `c`.
constexpr PcKey altKey(std::uint8_t c) {
    return PcKey::extended(c < detail::AltScanCodes.size() ? detail::AltScanCodes[c]
                                                           : UnknownScanCode);
}

// The keys the program and its front ends name.
namespace keys {
inline constexpr PcKey CtrlC = PcKey::ordinary(3);
inline constexpr PcKey Backspace = PcKey::ordinary(8);
inline constexpr PcKey Tab = PcKey::ordinary(9);
inline constexpr PcKey Enter = PcKey::ordinary(13);
inline constexpr PcKey Esc = PcKey::ordinary(27);
inline constexpr PcKey Space = PcKey::ordinary(32);
inline constexpr PcKey CtrlAt = PcKey::extended(CtrlAtScanCode);
inline constexpr PcKey ShiftTab = PcKey::extended(ShiftTabScanCode);
inline constexpr PcKey Unknown = PcKey::extended(UnknownScanCode);
inline constexpr PcKey Up = namedKey(NamedKey::Up);
inline constexpr PcKey Down = namedKey(NamedKey::Down);
inline constexpr PcKey Left = namedKey(NamedKey::Left);
inline constexpr PcKey Right = namedKey(NamedKey::Right);
}  // namespace keys

// A typed ASCII character as a key.  DEL is Backspace, as most terminals send
// Backspace.  NUL is Ctrl+@, as on a PC; a terminal sends NUL for Ctrl+Space
// and Ctrl+2 too, so those are Ctrl+@ in every front end, never Space.
constexpr PcKey typedKey(std::uint8_t character) {
    if (character == 0x7F) {
        return keys::Backspace;
    }
    if (character == 0) {
        return keys::CtrlAt;
    }
    return PcKey::ordinary(character);
}

// A key with a name the page's script can look up: the ordinary keys first,
// then the named keys of the scan-code table.
struct KeyName {
    std::string_view name;  // a NUL follows it
    PcKey key;
};
// The keys that type a control character or a blank: a console may report
// them without their character (Esc under wine), and names them by it.
inline constexpr std::array<KeyName, 5> OrdinaryKeyNames{{
    {"Esc", keys::Esc},
    {"Backspace", keys::Backspace},
    {"Tab", keys::Tab},
    {"Enter", keys::Enter},
    {"Space", keys::Space},
}};
inline constexpr std::size_t KeyNameCount = OrdinaryKeyNames.size() + PcScanCodes.size();
// The i-th named key, for i below KeyNameCount.
constexpr KeyName keyName(std::size_t i) {
    if (i < OrdinaryKeyNames.size()) {
        return OrdinaryKeyNames[i];
    }
    const ScanCodes& row = PcScanCodes[i - OrdinaryKeyNames.size()];
    return {row.name, namedKey(row.key)};
}

}  // namespace cascadix
