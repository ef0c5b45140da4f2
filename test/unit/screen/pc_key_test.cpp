// The key vocabulary against literal codes: the named keys as a character
// code or 0 and a scan code, the scan codes with each modifier, the folding of
// DEL and NUL, and the names the page looks keys up by.
#include "screen/pc_key.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace cascadix {
namespace {

using namespace std::string_literals;

// Holds the PcKey values against numbers written out by hand, so that a wrong entry in the key
// tables cannot be compared with itself. The tests take keys from the named constants, from
// namedKey with a modifier, from typedKey with a raw byte, and from the list that keyName gives by
// index. Each test runs a local table through a loop and adds the row's name or code to the
// failure message. They share no state, so their order does not matter.
TEST(PcKey, NamedKeysAndTheirCodes) {
    const struct {
        const char* what;
        PcKey key;
        int code, scan;
    } cases[] = {
        {"Esc", keys::Esc, 27, 0},
        {"Space", keys::Space, 32, 0},
        {"Backspace", keys::Backspace, 8, 0},
        {"Enter", keys::Enter, 13, 0},
        {"Tab", keys::Tab, 9, 0},
        {"Ctrl+C", keys::CtrlC, 3, 0},
        {"Right", keys::Right, 0, 0x4d},
        {"Left", keys::Left, 0, 0x4b},
        {"Up", keys::Up, 0, 0x48},
        {"Down", keys::Down, 0, 0x50},
        {"Ctrl+@", keys::CtrlAt, 0, 0x03},
        {"Shift+Tab", keys::ShiftTab, 0, 0x0f},
        {"a key with no PC counterpart", keys::Unknown, 0, 0xff},
        {"a letter", PcKey::ordinary('q'), 'q', 0},
        {"a scan code beside a character is dropped", PcKey(' ', 57), ' ', 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.key.code(), c.code) << c.what;
        EXPECT_EQ(c.key.scan(), c.scan) << c.what;
        // A key is extended exactly when its character code is 0: Ctrl+C (code 3) is ordinary,
        // while Ctrl+@ (code 0, scan 0x03) is extended.
        EXPECT_EQ(c.key.isExtended(), c.code == 0) << c.what;
    }
    // The dropped scan code must not count in a comparison either. The number 3, however, gives
    // two different keys, depending on whether it is a character code or a scan code.
    EXPECT_EQ(PcKey(' ', 57), PcKey::ordinary(' '));
    EXPECT_NE(PcKey::extended(3), PcKey::ordinary(3));
}

TEST(PcKey, ScanCodesWithEachModifier) {
    const struct {
        NamedKey key;
        int plain, shift, ctrl, alt;
    } cases[] = {
        {NamedKey::Up, 72, 72, 141, 152},     {NamedKey::Down, 80, 80, 145, 160},
        {NamedKey::Left, 75, 75, 115, 155},   {NamedKey::Right, 77, 77, 116, 157},
        {NamedKey::Home, 71, 71, 119, 151},   {NamedKey::End, 79, 79, 117, 159},
        {NamedKey::PageUp, 73, 73, 132, 153}, {NamedKey::PageDown, 81, 81, 118, 161},
        {NamedKey::Insert, 82, 82, 146, 162}, {NamedKey::Delete, 83, 83, 147, 163},
        {NamedKey::F1, 59, 84, 94, 104},      {NamedKey::F2, 60, 85, 95, 105},
        {NamedKey::F3, 61, 86, 96, 106},      {NamedKey::F4, 62, 87, 97, 107},
        {NamedKey::F5, 63, 88, 98, 108},      {NamedKey::F6, 64, 89, 99, 109},
        {NamedKey::F7, 65, 90, 100, 110},     {NamedKey::F8, 66, 91, 101, 111},
        {NamedKey::F9, 67, 92, 102, 112},     {NamedKey::F10, 68, 93, 103, 113},
        {NamedKey::F11, 133, 135, 137, 139},  {NamedKey::F12, 134, 136, 138, 140},
    };
    // A key added to NamedKey ahead of Count stops the build here until the table has a row for
    // it.
    static_assert(std::size(cases) == static_cast<std::size_t>(NamedKey::Count), "every key");
    for (const auto& c : cases) {
        // PcScanCodes is indexed by the enum's value, so its rows must stand in the order of
        // NamedKey.
        const auto name = PcScanCodes[static_cast<std::size_t>(c.key)].name;
        EXPECT_EQ(namedKey(c.key), PcKey::extended(c.plain)) << name;
        // Shift has codes of its own for the function keys only: F1 goes from 59 to 84, but Up
        // stays 72.
        EXPECT_EQ(namedKey(c.key, Held::Shift), PcKey::extended(c.shift)) << name;
        EXPECT_EQ(namedKey(c.key, Held::Ctrl), PcKey::extended(c.ctrl)) << name;
        EXPECT_EQ(namedKey(c.key, Held::Alt), PcKey::extended(c.alt)) << name;
    }
}

TEST(PcKey, TypedCharactersFoldDelAndNul) {
    const struct {
        int typed;
        PcKey key;
    } cases[] = {
        {0x7F, PcKey::ordinary(8)},  // DEL is Backspace
        {0x00, PcKey::extended(3)},  // NUL is Ctrl+@, never Space
        {0x08, PcKey::ordinary(8)},  {0x1B, PcKey::ordinary(27)},
        {0x20, PcKey::ordinary(32)}, {'a', PcKey::ordinary('a')},
    };
    for (const auto& c : cases) {
        // The table keeps typed as an int so that a failure prints a number; a std::uint8_t would
        // be printed as a character.
        EXPECT_EQ(typedKey(static_cast<std::uint8_t>(c.typed)), c.key) << c.typed;
    }
}

// The names are what the page's script looks keys up by.
TEST(PcKey, NamesForThePage) {
    const struct {
        const char* name;
        PcKey key;
    } expected[] = {
        {"Esc", PcKey::ordinary(27)},      {"Backspace", PcKey::ordinary(8)},
        {"Enter", PcKey::ordinary(13)},    {"Space", PcKey::ordinary(32)},
        {"Tab", PcKey::ordinary(9)},       {"Up", PcKey::extended(72)},
        {"Down", PcKey::extended(80)},     {"Left", PcKey::extended(75)},
        {"Right", PcKey::extended(77)},    {"Home", PcKey::extended(71)},
        {"End", PcKey::extended(79)},      {"PageUp", PcKey::extended(73)},
        {"PageDown", PcKey::extended(81)}, {"Insert", PcKey::extended(82)},
        {"Delete", PcKey::extended(83)},   {"F1", PcKey::extended(59)},
        {"F5", PcKey::extended(63)},       {"F10", PcKey::extended(68)},
        {"F12", PcKey::extended(134)},
    };
    std::set<std::string> names;
    for (std::size_t i = 0; i < KeyNameCount; ++i) {
        // The second member of insert's result is false when the name was already there, so a
        // duplicate fails at its own entry.
        EXPECT_TRUE(names.insert(std::string(keyName(i).name)).second) << keyName(i).name;
    }
    // The five keys with a character code in the table above, and the 22 keys of NamedKey. A new
    // name must raise this sum.
    EXPECT_EQ(names.size(), 5U + 22U);
    for (const auto& e : expected) {
        // Keys are looked up by name, so the list may change its order. Without this flag a name
        // gone from the list would skip the code check and pass.
        bool found = false;
        for (std::size_t i = 0; i < KeyNameCount; ++i) {
            if (keyName(i).name == e.name) {
                found = true;
                EXPECT_EQ(keyName(i).key, e.key) << e.name;
            }
        }
        EXPECT_TRUE(found) << e.name;
    }
}

}  // namespace
}  // namespace cascadix
