// Key presses as PC keys: typed characters by their code page 437 code, keys
// without a character by their PC scan code, Alt and a key by the key's scan
// code; key releases, lone modifier keys and the break key give nothing.
#include "frontends/windows/console_input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "screen/cp437.h"

namespace cascadix {
namespace {

struct VirtualKeyName {
    WORD virtualKey;
    NamedKey key;
};

// Keys that type no character and have a scan code of their own.
constexpr std::array<VirtualKeyName, 22> NamedKeys{{
    {VK_UP, NamedKey::Up},         {VK_DOWN, NamedKey::Down},     {VK_LEFT, NamedKey::Left},
    {VK_RIGHT, NamedKey::Right},   {VK_HOME, NamedKey::Home},     {VK_END, NamedKey::End},
    {VK_PRIOR, NamedKey::PageUp},  {VK_NEXT, NamedKey::PageDown}, {VK_INSERT, NamedKey::Insert},
    {VK_DELETE, NamedKey::Delete}, {VK_F1, NamedKey::F1},         {VK_F2, NamedKey::F2},
    {VK_F3, NamedKey::F3},         {VK_F4, NamedKey::F4},         {VK_F5, NamedKey::F5},
    {VK_F6, NamedKey::F6},         {VK_F7, NamedKey::F7},         {VK_F8, NamedKey::F8},
    {VK_F9, NamedKey::F9},         {VK_F10, NamedKey::F10},       {VK_F11, NamedKey::F11},
    {VK_F12, NamedKey::F12},
}};

// Keys that only change what other keys type, or switch a lock: no key at all.
// Ctrl+Break comes as VK_CANCEL: the control handler has answered it, and a
// break key yields no key.
constexpr std::array<WORD, 16> NoKeys{
    VK_SHIFT,  VK_CONTROL, VK_MENU,     VK_CAPITAL,  VK_NUMLOCK, VK_SCROLL, VK_LWIN, VK_RWIN,
    VK_LSHIFT, VK_RSHIFT,  VK_LCONTROL, VK_RCONTROL, VK_LMENU,   VK_RMENU,  VK_APPS, VK_CANCEL,
};

// The keys that type a control character or a blank may report none (Esc
// under wine reports 0): their virtual-key codes are the characters they type.
static_assert(VK_ESCAPE == keys::Esc.code() && VK_BACK == keys::Backspace.code() &&
              VK_TAB == keys::Tab.code() && VK_RETURN == keys::Enter.code() &&
              VK_SPACE == keys::Space.code());
std::optional<PcKey> controlKey(WORD virtualKey) {
    for (const KeyName& named : OrdinaryKeyNames) {
        if (named.key.code() == virtualKey) {
            return named.key;
        }
    }
    return std::nullopt;
}

template <typename Entry, std::size_t N>
const Entry* find(const std::array<Entry, N>& table, WORD virtualKey) {
    const auto at = std::find_if(table.begin(), table.end(), [virtualKey](const Entry& k) {
        return k.virtualKey == virtualKey;
    });
    return at == table.end() ? nullptr : &*at;
}

PcKey keyOf(const KEY_EVENT_RECORD& key) {
    const bool alt = (key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    const bool ctrl = (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    const bool shift = (key.dwControlKeyState & SHIFT_PRESSED) != 0;
    // With its modifier, as a terminal's decoder gives a named key.
    if (const VirtualKeyName* named = find(NamedKeys, key.wVirtualKeyCode)) {
        return namedKey(named->key, heldModifier(shift, ctrl, alt));
    }
    const wchar_t typed = key.uChar.UnicodeChar;
    // Alt and a key, but not AltGr (which Windows reports as Ctrl and Alt and
    // which types a character): the key's own scan code, as on a PC.
    if (alt && !ctrl) {
        const WORD scan = key.wVirtualScanCode;
        return PcKey::extended(scan > 0 && scan < UnknownScanCode ? static_cast<std::uint8_t>(scan)
                                                                  : UnknownScanCode);
    }
    // Ctrl+@, Ctrl+2 and Ctrl+Space: what a terminal sends as NUL.
    if (ctrl && !alt && (key.wVirtualKeyCode == '2' || key.wVirtualKeyCode == VK_SPACE)) {
        return typedKey(0);
    }
    if (typed == 0) {
        if (const std::optional<PcKey> control = controlKey(key.wVirtualKeyCode)) {
            return *control;
        }
        return keys::Unknown;
    }
    if (typed < 0x80) {
        return typedKey(static_cast<std::uint8_t>(typed));  // Esc, DEL, Ctrl+C...
    }
    if (const auto code = cp437Code(static_cast<char32_t>(typed))) {
        return PcKey::ordinary(*code);
    }
    return keys::Unknown;
}

}  // namespace

std::optional<KeyPress> interpretInput(const INPUT_RECORD& record) {
    if (record.EventType != KEY_EVENT) {
        return std::nullopt;
    }
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (!key.bKeyDown ||
        std::find(NoKeys.begin(), NoKeys.end(), key.wVirtualKeyCode) != NoKeys.end()) {
        return std::nullopt;
    }
    return KeyPress{keyOf(key), std::max<int>(key.wRepeatCount, 1)};
}

}  // namespace cascadix
