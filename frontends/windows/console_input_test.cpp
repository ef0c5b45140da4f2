// The console's input records as keys: synthetic records for every kind of
// key the program uses, the Backspace and Esc forms wine and Windows send,
// Ctrl+C, Alt, key releases, lone modifiers and resize events.
#include "console_input.h"

#include <gtest/gtest.h>

#include <string>

namespace cascadix {
namespace {

using namespace std::string_literals;

// Builds one key press record from a zeroed INPUT_RECORD. The scan code can stay 0 in most cases
// because interpretInput reads it only when Alt is down without Ctrl; such a case must pass a real
// one, or the result is UnknownScanCode.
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

// The expected code is a std::string because codes for keys without a character start with a 0
// byte. Those literals need the s suffix: without it, construction from a plain literal would stop
// at the 0 and expect an empty string.
struct KeyCase {
    const char* name;
    INPUT_RECORD record;
    std::string code;  // the PC key code, as the terminal's decoder gives it
};

// The cases cover each branch of the translation, whose order matters. Shift+Right is found by
// virtual key before modifiers count, giving 0 and 77 (0x4d). Alt+Q ignores the typed q and gives
// 0 and scan code 16 (0x10), while AltGr, seen as Ctrl and Alt together, falls through to the
// typed @.
TEST(ConsoleInput, KeyPressesGiveThePcKeyCodes) {
    const KeyCase cases[] = {
        {"Space", keyDown(VK_SPACE, L' '), " "},
        {"Space without a character", keyDown(VK_SPACE, 0), " "},
        {"Backspace as BS", keyDown(VK_BACK, 0x08), "\x08"},
        {"Backspace as DEL", keyDown(VK_BACK, 0x7F), "\x08"},
        {"Backspace without a character", keyDown(VK_BACK, 0), "\x08"},
        {"Esc as wine sends it", keyDown(VK_ESCAPE, 0), "\x1b"},
        {"Esc as Windows sends it", keyDown(VK_ESCAPE, 0x1B), "\x1b"},
        {"Right arrow", keyDown(VK_RIGHT, 0, ENHANCED_KEY, 0x4D), "\0\x4d"s},
        {"Left arrow", keyDown(VK_LEFT, 0, ENHANCED_KEY, 0x4B), "\0\x4b"s},
        {"Up arrow", keyDown(VK_UP, 0), "\0\x48"s},
        {"Down arrow", keyDown(VK_DOWN, 0), "\0\x50"s},
        {"Shift+Right arrow", keyDown(VK_RIGHT, 0, SHIFT_PRESSED), "\0\x4d"s},
        {"F1", keyDown(VK_F1, 0), "\0\x3b"s},
        {"F12", keyDown(VK_F12, 0), "\0\x86"s},
        {"Delete", keyDown(VK_DELETE, 0), "\0\x53"s},
        {"Ctrl+C", keyDown('C', 0x03, LEFT_CTRL_PRESSED), "\x03"},
        {"Ctrl+@", keyDown('2', 0, LEFT_CTRL_PRESSED | SHIFT_PRESSED), "\0\x03"s},
        {"Enter", keyDown(VK_RETURN, L'\r'), "\r"},
        {"a letter", keyDown('Q', L'q'), "q"},
        {"a look-alike of code page 437", keyDown('E', L'\u00e9'), "\x82"},
        {"AltGr typing a character", keyDown('Q', L'@', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED),
         "@"},
        {"Alt+Q as its scan code", keyDown('Q', L'q', LEFT_ALT_PRESSED, 16), "\0\x10"s},
        {"a character outside code page 437", keyDown('E', L'\u20ac'), "\0\xff"s},
        {"a key without a character or a code", keyDown(VK_BROWSER_BACK, 0), "\0\xff"s},
    };
    for (const KeyCase& c : cases) {
        const ConsoleInput in = interpretInput(c.record);
        EXPECT_EQ(in.kind, InputKind::Key) << c.name;
        EXPECT_EQ(in.key, c.code) << c.name;
        EXPECT_EQ(in.count, 1) << c.name;
    }
}

// Repeats stay in one result with a count, here 3, so the caller has to apply the key that many
// times.
TEST(ConsoleInput, AHeldKeyCountsEveryRepeat) {
    EXPECT_EQ(interpretInput(keyDown(VK_SPACE, L' ', 0, 0x39, 3)),
              (ConsoleInput{InputKind::Key, " ", 3}));
    // A repeat count of 0 still is one press.
    EXPECT_EQ(interpretInput(keyDown(VK_SPACE, L' ', 0, 0x39, 0)).count, 1);
}

TEST(ConsoleInput, ReleasesModifiersAndOtherEventsGiveNothing) {
    INPUT_RECORD release = keyDown(VK_SPACE, L' ');
    release.Event.KeyEvent.bKeyDown = FALSE;
    INPUT_RECORD mouse{};
    mouse.EventType = MOUSE_EVENT;
    INPUT_RECORD focus{};
    focus.EventType = FOCUS_EVENT;
    // The modifier records are presses, so only the ModifierKeys lookup turns them away. Without
    // it, VK_MENU with Alt down would come out as 0 and UnknownScanCode.
    const INPUT_RECORD nothing[] = {
        release,
        keyDown(VK_SHIFT, 0, SHIFT_PRESSED),
        keyDown(VK_CONTROL, 0, LEFT_CTRL_PRESSED),
        keyDown(VK_MENU, 0, LEFT_ALT_PRESSED),
        keyDown(VK_CAPITAL, 0),
        keyDown(VK_LWIN, 0),
        mouse,
        focus,
    };
    // Comparing with a default ConsoleInput also requires an empty key and a count of 0, not just
    // the kind.
    for (const INPUT_RECORD& r : nothing) {
        EXPECT_EQ(interpretInput(r), ConsoleInput{})
            << r.EventType << " " << r.Event.KeyEvent.wVirtualKeyCode;
    }
}

// Only the kind is checked: ConsoleInput has no field for the new size, so 60 by 20 is not passed
// on.
TEST(ConsoleInput, ABufferResizeAsksForANewPicture) {
    INPUT_RECORD resize{};
    resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
    resize.Event.WindowBufferSizeEvent.dwSize = {60, 20};
    EXPECT_EQ(interpretInput(resize).kind, InputKind::Resize);
}

}  // namespace
}  // namespace cascadix
