// The console's input records as keys: synthetic records for every kind of
// key the program uses, the Backspace and Esc forms wine and Windows send,
// Ctrl+C, Ctrl+@ and the keys a terminal cannot tell from it, Alt, key
// releases, lone modifiers, Ctrl+Break and resize events.
#include "frontends/windows/console_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace cascadix {
namespace {

INPUT_RECORD keyDown(WORD virtualKey, wchar_t typed, DWORD modifiers = 0, WORD scan = 0,
                     WORD repeat = 1) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = TRUE;
    r.Event.KeyEvent.wRepeatCount = repeat;
    r.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    r.Event.KeyEvent.wVirtualScanCode = scan;
    r.Event.KeyEvent.uChar.UnicodeChar = typed;
    r.Event.KeyEvent.dwControlKeyState = modifiers;
    return r;
}

struct KeyCase {
    const char* name;
    INPUT_RECORD record;
    PcKey key;  // as the terminal's decoder gives it, in the codes of the rules
};

PcKey key(int code) {
    return PcKey::ordinary(static_cast<std::uint8_t>(code));
}
PcKey ext(int scan) {
    return PcKey::extended(static_cast<std::uint8_t>(scan));
}

TEST(ConsoleInput, KeyPressesGiveThePcKeys) {
    const KeyCase cases[] = {
        {"Space", keyDown(VK_SPACE, L' '), key(32)},
        {"Space without a character", keyDown(VK_SPACE, 0), key(32)},
        {"Backspace as BS", keyDown(VK_BACK, 0x08), key(8)},
        {"Backspace as DEL", keyDown(VK_BACK, 0x7F), key(8)},
        {"Backspace without a character", keyDown(VK_BACK, 0), key(8)},
        {"Esc as wine sends it", keyDown(VK_ESCAPE, 0), key(27)},
        {"Esc as Windows sends it", keyDown(VK_ESCAPE, 0x1B), key(27)},
        {"Right arrow", keyDown(VK_RIGHT, 0, ENHANCED_KEY, 0x4D), ext(77)},
        {"Left arrow", keyDown(VK_LEFT, 0, ENHANCED_KEY, 0x4B), ext(75)},
        {"Up arrow", keyDown(VK_UP, 0), ext(72)},
        {"Down arrow", keyDown(VK_DOWN, 0), ext(80)},
        {"Shift+Right arrow", keyDown(VK_RIGHT, 0, SHIFT_PRESSED), ext(77)},
        // Named keys with a modifier, as the terminal's decoder gives them.
        {"Ctrl+Right arrow", keyDown(VK_RIGHT, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY), ext(116)},
        {"Alt+Left arrow", keyDown(VK_LEFT, 0, LEFT_ALT_PRESSED | ENHANCED_KEY, 0x4B), ext(155)},
        {"Ctrl+Alt+Left arrow is Alt", keyDown(VK_LEFT, 0, LEFT_CTRL_PRESSED | LEFT_ALT_PRESSED),
         ext(155)},
        {"Shift+F5", keyDown(VK_F5, 0, SHIFT_PRESSED), ext(88)},
        {"Ctrl+Shift+Delete is Ctrl", keyDown(VK_DELETE, 0, LEFT_CTRL_PRESSED | SHIFT_PRESSED),
         ext(147)},
        {"Home", keyDown(VK_HOME, 0), ext(71)},
        {"Page Down", keyDown(VK_NEXT, 0), ext(81)},
        {"F1", keyDown(VK_F1, 0), ext(59)},
        {"F10", keyDown(VK_F10, 0), ext(68)},
        {"F12", keyDown(VK_F12, 0), ext(134)},
        {"Delete", keyDown(VK_DELETE, 0), ext(83)},
        {"Ctrl+C", keyDown('C', 0x03, LEFT_CTRL_PRESSED), key(3)},
        {"Enter", keyDown(VK_RETURN, L'\r'), key(13)},
        {"Tab", keyDown(VK_TAB, L'\t'), key(9)},
        {"a letter", keyDown('Q', L'q'), key('q')},
        {"a look-alike of code page 437", keyDown('E', L'\u00e9'), key(0x82)},
        {"AltGr typing a character", keyDown('Q', L'@', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED),
         key('@')},
        {"Alt+Q as its scan code", keyDown('Q', L'q', LEFT_ALT_PRESSED, 16), ext(16)},
        {"a character outside code page 437", keyDown('E', L'\u20ac'), ext(255)},
        {"a key without a character or a code", keyDown(VK_BROWSER_BACK, 0), ext(255)},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(interpretInput(c.record), (KeyPress{c.key, 1})) << c.name;
    }
}

// A terminal sends NUL for Ctrl+@, Ctrl+2 and Ctrl+Space, and its decoder
// makes that Ctrl+@ (0 3); the console gives the same key for each, never
// Space, whatever character the console reports with it.
TEST(ConsoleInput, KeysATerminalSendsAsNulAreCtrlAt) {
    const KeyCase cases[] = {
        {"Ctrl+@", keyDown('2', 0, LEFT_CTRL_PRESSED | SHIFT_PRESSED), ext(3)},
        {"Ctrl+2", keyDown('2', 0, RIGHT_CTRL_PRESSED), ext(3)},
        {"Ctrl+Space reporting a blank", keyDown(VK_SPACE, L' ', LEFT_CTRL_PRESSED, 0x39), ext(3)},
        {"Ctrl+Space reporting NUL", keyDown(VK_SPACE, 0, LEFT_CTRL_PRESSED, 0x39), ext(3)},
        {"Ctrl+Shift+Space", keyDown(VK_SPACE, L' ', LEFT_CTRL_PRESSED | SHIFT_PRESSED), ext(3)},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(interpretInput(c.record), (KeyPress{c.key, 1})) << c.name;
    }
}

TEST(ConsoleInput, AHeldKeyCountsEveryRepeat) {
    EXPECT_EQ(interpretInput(keyDown(VK_SPACE, L' ', 0, 0x39, 3)), (KeyPress{key(32), 3}));
    // A repeat count of 0 still is one press.
    EXPECT_EQ(interpretInput(keyDown(VK_SPACE, L' ', 0, 0x39, 0)), (KeyPress{key(32), 1}));
}

// Releases, lone modifiers, Ctrl+Break (the control handler has answered it;
// wine sends it as a key record too), and records that are no key.
TEST(ConsoleInput, ReleasesModifiersBreakAndOtherEventsGiveNothing) {
    INPUT_RECORD release = keyDown(VK_SPACE, L' ');
    release.Event.KeyEvent.bKeyDown = FALSE;
    INPUT_RECORD mouse{};
    mouse.EventType = MOUSE_EVENT;
    INPUT_RECORD focus{};
    focus.EventType = FOCUS_EVENT;
    INPUT_RECORD resize{};
    resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
    resize.Event.WindowBufferSizeEvent.dwSize = {60, 20};
    const INPUT_RECORD nothing[] = {
        release,
        keyDown(VK_SHIFT, 0, SHIFT_PRESSED),
        keyDown(VK_CONTROL, 0, LEFT_CTRL_PRESSED),
        keyDown(VK_MENU, 0, LEFT_ALT_PRESSED),
        keyDown(VK_CAPITAL, 0),
        keyDown(VK_LWIN, 0),
        keyDown(VK_CANCEL, 0x03, LEFT_CTRL_PRESSED, 0x46),  // Ctrl+Break, as wine sends it
        keyDown(VK_CANCEL, 0, RIGHT_CTRL_PRESSED | ENHANCED_KEY, 0x46),
        mouse,
        focus,
        resize,
    };
    for (const INPUT_RECORD& r : nothing) {
        EXPECT_EQ(interpretInput(r), std::nullopt)
            << r.EventType << " " << r.Event.KeyEvent.wVirtualKeyCode;
    }
}

}  // namespace
}  // namespace cascadix
