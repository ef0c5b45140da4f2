// Key presses as PC key codes: typed characters by their code page 437 code,
// keys without a character by their PC scan code, Alt and a key by the key's
// scan code; key releases and lone modifier keys give nothing.
#include "console_input.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "cp437.h"
#include "key_decoder.h"

namespace cascadix {
namespace {

std::string ordinary(std::uint8_t code) {
    return std::string(1, static_cast<char>(code));
}
std::string extended(std::uint8_t scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

struct VirtualKeyScan {
    WORD virtualKey;
    std::uint8_t scan;
};

// Keys that type no character and their PC scan codes.
constexpr std::array<VirtualKeyScan, 22> NamedKeys{{
    {VK_UP, 72},    {VK_DOWN, 80}, {VK_LEFT, 75},   {VK_RIGHT, 77},  {VK_HOME, 71}, {VK_END, 79},
    {VK_PRIOR, 73}, {VK_NEXT, 81}, {VK_INSERT, 82}, {VK_DELETE, 83}, {VK_F1, 59},   {VK_F2, 60},
    {VK_F3, 61},    {VK_F4, 62},   {VK_F5, 63},     {VK_F6, 64},     {VK_F7, 65},   {VK_F8, 66},
    {VK_F9, 67},    {VK_F10, 68},  {VK_F11, 133},   {VK_F12, 134},
}};

// Keys that only change what other keys type, or switch a lock: no key at all.
constexpr std::array<WORD, 15> ModifierKeys{
    VK_SHIFT,  VK_CONTROL, VK_MENU,     VK_CAPITAL,  VK_NUMLOCK, VK_SCROLL, VK_LWIN, VK_RWIN,
    VK_LSHIFT, VK_RSHIFT,  VK_LCONTROL, VK_RCONTROL, VK_LMENU,   VK_RMENU,  VK_APPS,
};

// Keys that type a character but report none (Esc under wine reports 0).
constexpr std::array<VirtualKeyScan, 5> ControlKeys{{
    {VK_ESCAPE, 27},
    {VK_BACK, 8},
    {VK_TAB, 9},
    {VK_RETURN, 13},
    {VK_SPACE, 32},
}};

template <std::size_t N>
const VirtualKeyScan* find(const std::array<VirtualKeyScan, N>& table, WORD virtualKey) {
    const auto at = std::find_if(table.begin(), table.end(), [virtualKey](VirtualKeyScan k) {
        return k.virtualKey == virtualKey;
    });
    return at == table.end() ? nullptr : &*at;
}

std::string keyCode(const KEY_EVENT_RECORD& key) {
    const bool alt = (key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    const bool ctrl = (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    if (const VirtualKeyScan* named = find(NamedKeys, key.wVirtualKeyCode)) {
        return extended(named->scan);
    }
    const wchar_t typed = key.uChar.UnicodeChar;
    // Alt and a key, but not AltGr (which Windows reports as Ctrl and Alt and
    // which types a character): the key's own scan code, as on a PC.
    if (alt && !ctrl) {
        const WORD scan = key.wVirtualScanCode;
        return extended(scan > 0 && scan < UnknownScanCode ? static_cast<std::uint8_t>(scan)
                                                           : UnknownScanCode);
    }
    if (typed == 0) {
        if (ctrl && key.wVirtualKeyCode == '2') {
            return extended(3);  // Ctrl+@, as on a PC
        }
        if (const VirtualKeyScan* control = find(ControlKeys, key.wVirtualKeyCode)) {
            return ordinary(control->scan);
        }
        return extended(UnknownScanCode);
    }
    if (typed == 0x7F) {
        return ordinary(8);  // DEL is Backspace
    }
    if (typed < 0x20) {
        return ordinary(static_cast<std::uint8_t>(typed));  // Esc, Backspace, Ctrl+C...
    }
    if (const auto code = cp437Code(static_cast<char32_t>(typed))) {
        return ordinary(*code);
    }
    return extended(UnknownScanCode);
}

}  // namespace

ConsoleInput interpretInput(const INPUT_RECORD& record) {
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        return {InputKind::Resize, {}, 0};
    }
    if (record.EventType != KEY_EVENT) {
        return {};
    }
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (!key.bKeyDown || std::find(ModifierKeys.begin(), ModifierKeys.end(), key.wVirtualKeyCode) !=
                             ModifierKeys.end()) {
        return {};
    }
    return {InputKind::Key, keyCode(key), std::max<int>(key.wRepeatCount, 1)};
}

}  // namespace cascadix
