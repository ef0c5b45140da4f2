// The key decoder against tables of byte sequences and silences: every form a
// terminal sends for a key, split reads, bursts, Alt keys, UTF-8 and garbage.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cascadix {
namespace {

using namespace std::chrono_literals;
using Silence = std::chrono::milliseconds;
using Step = std::variant<std::string, Silence>;

// Plays terminal input to a KeyDecoder and compares the keys that come out with expected ones,
// built by key from a character code or by ext from a scan code. Each Case goes to a new decoder:
// run feeds its bytes and lets its silences pass, then check compares the keys and the device
// strings and demands that nothing is pending. A case that ends in an open sequence therefore
// needs a silence as its last step. Two further tests read the collected device strings with
// cursorStyleReport and textAreaReport.
PcKey key(int code) {
    return PcKey::ordinary(static_cast<std::uint8_t>(code));
}
PcKey ext(int scan) {
    return PcKey::extended(static_cast<std::uint8_t>(scan));
}
// Any escape sequence or character the program has no key for.
const PcKey Unknown = ext(255);

// Each string in steps is one read, so where a sequence is cut into strings is part of what the
// case tests. The default for deviceStrings is a demand too: a case that does not name it requires
// that none came out.
struct Case {
    std::string name;
    std::vector<Step> steps;
    std::vector<PcKey> keys;
    // The bodies of the device control strings, in order.
    std::vector<std::string> deviceStrings = {};
};

// The keys are taken once, after the last step, so a case fixes which keys come and in what order,
// but not at which step. The decoder belongs to the caller, who can still ask it for device
// strings and its pending state.
std::vector<PcKey> run(const std::vector<Step>& steps, KeyDecoder& decoder) {
    for (const Step& step : steps) {
        if (const auto* bytes = std::get_if<std::string>(&step)) {
            decoder.feed(*bytes);
        } else {
            decoder.elapse(std::get<Silence>(step));
        }
    }
    return decoder.takeKeys();
}

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        KeyDecoder decoder;
        const auto got = run(c.steps, decoder);
        EXPECT_EQ(got, c.keys) << c.name;
        EXPECT_EQ(decoder.takeDeviceStrings(), c.deviceStrings) << c.name;
        // Bytes still held back at the end would run together with the next key typed, so every
        // case must leave the decoder at rest.
        EXPECT_FALSE(decoder.pending()) << c.name;
    }
}

TEST(KeyDecoder, OrdinaryAndControlKeys) {
    // The NUL case builds its string from a count and a character, because a std::string made from
    // the literal "\0" would be empty and feed nothing.
    check({
        {"letter", {"a"}, {key('a')}},
        {"DEL is Backspace", {"\x7f"}, {key(8)}},
        {"BS is Backspace", {"\b"}, {key(8)}},
        {"Enter", {"\r"}, {key(13)}},
        {"Tab", {"\t"}, {key(9)}},
        {"Ctrl+C", {"\x03"}, {key(3)}},
        {"Ctrl+Z", {"\x1a"}, {key(26)}},
        {"Ctrl+backslash", {"\x1c"}, {key(28)}},
        {"Ctrl+S", {"\x13"}, {key(19)}},
        {"Ctrl+Q", {"\x11"}, {key(17)}},
        {"NUL: Ctrl+@, Ctrl+2 and Ctrl+Space are Ctrl+@, never a bare 0 or Space",
         {std::string(1, '\0')},
         {ext(3)}},
        {"burst keeps order",
         {"ab\x1b[Cc\x7f "},
         {key('a'), key('b'), ext(77), key('c'), key(8), key(' ')}},
    });
}

TEST(KeyDecoder, CursorKeysInCsiAndSs3Forms) {
    // Terminals send cursor keys as ESC [ or as ESC O, depending on their mode, and both must give
    // the same key. Home and End also have two tilde numbers each, 1 and 7, 4 and 8. Shift+Right
    // expects 77, the plain code, because Shift does not change the scan code of a cursor key.
    check({
        {"Up", {"\x1b[A", "\x1bOA"}, {ext(72), ext(72)}},
        {"Down", {"\x1b[B", "\x1bOB"}, {ext(80), ext(80)}},
        {"Right", {"\x1b[C", "\x1bOC"}, {ext(77), ext(77)}},
        {"Left", {"\x1b[D", "\x1bOD"}, {ext(75), ext(75)}},
        {"Home", {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}, {ext(71), ext(71), ext(71), ext(71)}},
        {"End", {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}, {ext(79), ext(79), ext(79), ext(79)}},
        {"PgUp PgDn", {"\x1b[5~", "\x1b[6~"}, {ext(73), ext(81)}},
        {"Ins Del", {"\x1b[2~", "\x1b[3~"}, {ext(82), ext(83)}},
        {"Shift+Right is Right", {"\x1b[1;2C"}, {ext(77)}},
        {"Ctrl+Right", {"\x1b[1;5C"}, {ext(116)}},
        {"Alt+Left", {"\x1b[1;3D"}, {ext(155)}},
        {"Ctrl+Del", {"\x1b[3;5~"}, {ext(147)}},
        {"Shift+Tab", {"\x1b[Z"}, {ext(15)}},
        {"keypad Enter in application mode", {"\x1bOM"}, {key(13)}},
    });
}

TEST(KeyDecoder, EveryNamedKeyInEveryFormWithModifiers) {
    struct NamedKeyForms {
        const char* name;
        int plain, shift, ctrl, alt;  // PC scan codes
        // The forms here carry no modifier and are fed as they stand, each expecting the plain
        // code.
        std::vector<std::string> plainForms;
        // Forms that carry xterm's modifier parameter where the '#' is.
        std::vector<std::string> modifiedForms;
    };
    // clang-format off
    const NamedKeyForms namedKeys[] = {
        {"Up",       72,  72, 141, 152, {"\x1b[A", "\x1bOA"}, {"\x1b[1;#A", "\x1bO#A"}},
        {"Down",     80,  80, 145, 160, {"\x1b[B", "\x1bOB"}, {"\x1b[1;#B", "\x1bO#B"}},
        {"Left",     75,  75, 115, 155, {"\x1b[D", "\x1bOD"}, {"\x1b[1;#D", "\x1bO#D"}},
        {"Right",    77,  77, 116, 157, {"\x1b[C", "\x1bOC"}, {"\x1b[1;#C", "\x1bO#C"}},
        {"Home",     71,  71, 119, 151, {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"},
                                        {"\x1b[1;#H", "\x1bO#H", "\x1b[1;#~", "\x1b[7;#~"}},
        {"End",      79,  79, 117, 159, {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"},
                                        {"\x1b[1;#F", "\x1bO#F", "\x1b[4;#~", "\x1b[8;#~"}},
        {"PageUp",   73,  73, 132, 153, {"\x1b[5~"}, {"\x1b[5;#~"}},
        {"PageDown", 81,  81, 118, 161, {"\x1b[6~"}, {"\x1b[6;#~"}},
        {"Insert",   82,  82, 146, 162, {"\x1b[2~"}, {"\x1b[2;#~"}},
        {"Delete",   83,  83, 147, 163, {"\x1b[3~"}, {"\x1b[3;#~"}},
        {"F1",   59,  84,  94, 104, {"\x1bOP", "\x1b[P", "\x1b[11~", "\x1b[[A"},
                                    {"\x1b[1;#P", "\x1bO#P", "\x1bO1;#P", "\x1b[11;#~"}},
        {"F2",   60,  85,  95, 105, {"\x1bOQ", "\x1b[Q", "\x1b[12~", "\x1b[[B"},
                                    {"\x1b[1;#Q", "\x1bO#Q", "\x1b[12;#~"}},
        {"F3",   61,  86,  96, 106, {"\x1bOR", "\x1b[R", "\x1b[13~", "\x1b[[C"},
                                    {"\x1b[1;#R", "\x1bO#R", "\x1b[13;#~"}},
        {"F4",   62,  87,  97, 107, {"\x1bOS", "\x1b[S", "\x1b[14~", "\x1b[[D"},
                                    {"\x1b[1;#S", "\x1bO#S", "\x1b[14;#~"}},
        {"F5",   63,  88,  98, 108, {"\x1b[15~", "\x1b[[E"}, {"\x1b[15;#~"}},
        {"F6",   64,  89,  99, 109, {"\x1b[17~"}, {"\x1b[17;#~"}},
        {"F7",   65,  90, 100, 110, {"\x1b[18~"}, {"\x1b[18;#~"}},
        {"F8",   66,  91, 101, 111, {"\x1b[19~"}, {"\x1b[19;#~"}},
        {"F9",   67,  92, 102, 112, {"\x1b[20~"}, {"\x1b[20;#~"}},
        {"F10",  68,  93, 103, 113, {"\x1b[21~"}, {"\x1b[21;#~"}},
        {"F11", 133, 135, 137, 139, {"\x1b[23~"}, {"\x1b[23;#~"}},
        {"F12", 134, 136, 138, 140, {"\x1b[24~"}, {"\x1b[24;#~"}},
    };
    // clang-format on

    // The parameter is 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8); with more
    // than one, Alt (or Meta) wins over Ctrl, and Ctrl over Shift.
    struct Modifier {
        const char* parameter;
        // Points at the member that holds the expected code, so one list of modifiers serves all
        // the keys: for the parameter "5" and Up, k.*m.scan reads k.ctrl, which is 141.
        int NamedKeyForms::*scan;
    };
    // The parameter less 1 gives the bits. 6 has 5, Shift and Ctrl, and expects the Ctrl code; 7
    // has 6, Alt and Ctrl, and expects the Alt code; 9 has 8, Meta alone, which counts as Alt. A
    // parameter of 1 has no bits and means the plain key.
    const Modifier modifiers[] = {
        {"1", &NamedKeyForms::plain}, {"2", &NamedKeyForms::shift}, {"3", &NamedKeyForms::alt},
        {"5", &NamedKeyForms::ctrl},  {"6", &NamedKeyForms::ctrl},  {"7", &NamedKeyForms::alt},
        {"9", &NamedKeyForms::alt},
    };
    std::vector<Case> cases;
    for (const NamedKeyForms& k : namedKeys) {
        for (const std::string& form : k.plainForms) {
            // The name leaves out the ESC byte and spells it as a word, so a failure message does
            // not send the sequence to the terminal it is printed on.
            cases.push_back(
                {std::string(k.name) + " as ESC" + form.substr(1), {form}, {ext(k.plain)}});
        }
        for (const std::string& form : k.modifiedForms) {
            for (const Modifier& m : modifiers) {
                std::string bytes = form;
                // Each form holds one '#', so a single replacement is enough: ESC [1;#A with "5"
                // becomes ESC [1;5A. For F3 this gives ESC [1;5R, which has the shape of a cursor
                // position report for row 1 and must still come out as the key.
                bytes.replace(bytes.find('#'), 1, m.parameter);
                cases.push_back(
                    {std::string(k.name) + " as ESC" + bytes.substr(1), {bytes}, {ext(k.*m.scan)}});
            }
        }
    }
    check(cases);
}

TEST(KeyDecoder, LoneEscapeWaitsForSilence) {
    // An ESC may be the Esc key or the start of a sequence, and only the silence after it tells
    // which. These cases need an EscapeDelay of more than 10 ms and at most 30 ms: after 10 ms a
    // "[C" must still join the ESC, while three silences of 10 ms must add up to a lone Esc.
    check({
        {"lone ESC after the delay", {"\x1b", Silence(KeyDecoder::EscapeDelay)}, {key(27)}},
        {"silence adds up", {"\x1b", 10ms, 10ms, 10ms}, {key(27)}},
        {"ESC then sequence in a later read", {"\x1b", 10ms, "[C"}, {ext(77)}},
        {"sequence split in three reads", {"\x1b", "[1;", "5C"}, {ext(116)}},
        {"two ESCs", {"\x1b\x1b", 30ms}, {key(27), key(27)}},
        {"ESC then arrow", {"\x1b\x1b[A"}, {key(27), ext(72)}},
        {"ESC, silence, letter", {"\x1b", 30ms, "x"}, {key(27), key('x')}},
        {"keys before a lone ESC come at once", {"ab\x1b", 30ms}, {key('a'), key('b'), key(27)}},
    });

    KeyDecoder decoder;
    decoder.feed("a\x1b");
    // The letter is complete and comes out at once; only the ESC behind it is held back.
    EXPECT_EQ(decoder.takeKeys(), std::vector<PcKey>{key('a')});
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.untilResolved(), KeyDecoder::Duration(KeyDecoder::EscapeDelay));
    decoder.elapse(KeyDecoder::EscapeDelay - 1ms);
    EXPECT_TRUE(decoder.takeKeys().empty()) << "Esc must not come before the delay";
    // The time left counts down with the silence: after all but 1 ms of the delay, 1 ms remains.
    EXPECT_EQ(decoder.untilResolved(), KeyDecoder::Duration(1ms));
    decoder.feed("[");  // a byte restarts the silence
    // Before the "[" only 1 ms was left. Had that byte not restarted the silence, this step would
    // end the sequence as Alt+[ and the D would follow as a letter of its own. As it is, ESC [ D
    // comes out whole as Left, 75.
    decoder.elapse(KeyDecoder::EscapeDelay - 1ms);
    EXPECT_TRUE(decoder.pending());
    decoder.feed("D");
    EXPECT_EQ(decoder.takeKeys(), std::vector<PcKey>{ext(75)});
}

TEST(KeyDecoder, AltKeysAreOneExtendedKey) {
    // A terminal sends Alt and a key as ESC directly followed by the key's byte. Where that byte
    // is a digit the literal is cut in two, because a hex escape in C++ takes in all the hex
    // digits behind it and "\x1b1" would be read as one number. An ESC followed by "[" or "O" may
    // still grow into a sequence, so those two are Alt keys only after a silence.
    check({
        {"Alt+x", {"\x1bx"}, {ext(45)}},
        {"Alt+X", {"\x1bX"}, {ext(45)}},
        {"Alt+q and Alt+m", {"\x1bq\x1bm"}, {ext(16), ext(50)}},
        {"Alt+1 and Alt+0",
         {"\x1b"
          "1\x1b"
          "0"},
         {ext(120), ext(129)}},
        {"Alt+Backspace", {"\x1b\x7f"}, {ext(14)}},
        {"Alt+Enter", {"\x1b\r"}, {ext(28)}},
        {"Alt+[ alone", {"\x1b[", 30ms}, {ext(26)}},
        {"Alt+O alone", {"\x1bO", 30ms}, {ext(24)}},
        {"Alt with a UTF-8 character", {"\x1b\xc3\xa9"}, {Unknown}},
        {"Alt with an unmapped symbol", {"\x1b!"}, {Unknown}},
    });
}

// Alt and a key give the PC scan code of that key, a letter the same with or
// without Shift.
TEST(KeyDecoder, AltWithEachKeyIsItsScanCode) {
    // The codes follow the places of the keys on the keyboard, not the alphabet: q to p run from
    // 16 to 25 and a to l from 30 to 38. The digits run from 120 for 1 to 128 for 9, with 0 last
    // at 129.
    const struct {
        char typed;
        int scan;
    } keys[] = {
        {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125},   {'7', 126},
        {'8', 127}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131}, {'q', 16},    {'w', 17},
        {'e', 18},  {'r', 19},  {'t', 20},  {'y', 21},  {'u', 22},  {'i', 23},    {'o', 24},
        {'p', 25},  {'[', 26},  {']', 27},  {'a', 30},  {'s', 31},  {'d', 32},    {'f', 33},
        {'g', 34},  {'h', 35},  {'j', 36},  {'k', 37},  {'l', 38},  {';', 39},    {'\'', 40},
        {'`', 41},  {'\\', 43}, {'z', 44},  {'x', 45},  {'c', 46},  {'v', 47},    {'b', 48},
        {'n', 49},  {'m', 50},  {',', 51},  {'.', 52},  {'/', 53},  {'Q', 16},    {'P', 25},
        {'A', 30},  {'L', 38},  {'Z', 44},  {'M', 50},  {'\b', 14}, {'\x7f', 14}, {'\t', 165},
        {'\r', 28},
    };
    std::vector<Case> cases;
    for (const auto& k : keys) {
        // '[' and 'O' open sequences: alone they wait for the silence.
        std::vector<Step> steps{std::string{'\x1b', k.typed}};
        // ESC P opens a device control string, so a capital P has to wait as well, while the small
        // p opens nothing and comes at once. Without the silence these cases would end with the
        // decoder still pending.
        if (k.typed == '[' || k.typed == 'O' || k.typed == 'P') {
            steps.emplace_back(30ms);
        }
        cases.push_back({"Alt+" + std::string(1, k.typed), steps, {ext(k.scan)}});
    }
    check(cases);
}

TEST(KeyDecoder, OtherSequencesAreConsumedWhole) {
    // The x behind a sequence shows where it ended: a byte too few consumed would come out as an
    // extra key, and one too many would swallow the x. ESC [ broken before its first parameter is
    // still Alt+[, but after one it is Unknown. For the length limit, 28 zeros, the 3 and the ~
    // make 32 bytes with ESC [, and as leading zeros do not change the number this is Delete, 83.
    // One more zero makes 33 bytes, which is garbage and gives a single Unknown.
    check({
        {"unknown tilde key", {"\x1b[99~x"}, {Unknown, key('x')}},
        {"unknown SS3", {"\x1bOzx"}, {Unknown, key('x')}},
        {"SS3 with an intermediate byte", {"\x1bO Ax"}, {Unknown, key('x')}},
        {"keypad 5", {"\x1b[E"}, {Unknown}},
        {"no key has a fifth parameter", {"\x1b[1;1;1;1;5C"}, {Unknown}},
        {"a sub-parameter is no modifier", {"\x1b[1:5C"}, {Unknown}},
        {"ESC [ broken at once is Alt+[, then the byte", {"\x1b[\x03"}, {ext(26), key(3)}},
        {"incomplete CSI then silence", {"\x1b[1;", 30ms, "x"}, {Unknown, key('x')}},
        {"control byte breaks a CSI", {"\x1b[1\x03"}, {Unknown, key(3)}},
        {"overlong garbage is one key", {"\x1b[" + std::string(100, '1'), 30ms}, {Unknown}},
        {"overlong garbage over reads, to its final byte",
         {"\x1b[" + std::string(40, '1'), std::string(40, '2'), "~x"},
         {Unknown, key('x')}},
        {"overlong with a key's final byte is still garbage",
         {"\x1bO" + std::string(40, '1') + "X"},
         {Unknown}},
        {"the skip of an overlong one takes every parameter byte, 0 to ?",
         {"\x1b[" + std::string(40, '1'), "0;9:<=>?~x"},
         {Unknown, key('x')}},
        {"@ is a final byte too, ending the skip",
         {"\x1b[" + std::string(40, '1'), "@x"},
         {Unknown, key('x')}},
        {"a final byte in the last place a key may have",
         {"\x1b[" + std::string(28, '0') + "3~"},
         {ext(83)}},
        {"a final byte one place further is garbage, whole or in pieces",
         {"\x1b[" + std::string(29, '0') + "3~", "\x1b[" + std::string(29, '0') + "3", "~"},
         {Unknown, Unknown}},
        {"after overlong garbage, silence ends the skip",
         {"\x1b[" + std::string(40, '1'), 30ms, "1"},
         {Unknown, key('1')}},
    });
}

// What a terminal sends of its own accord or in answer to a request: never a
// key, wherever it falls among typed keys and however the reads cut it.
TEST(KeyDecoder, AnswersAndReportsAreNeverKeys) {
    // ESC P opens the string and ESC backslash closes it. Only the body between them, 1$r2 q, is
    // expected from takeDeviceStrings.
    const std::string styleAnswer = "\x1bP1$r2 q\x1b\\";
    // Control strings are handed out as bare bodies, but device attributes and size reports keep
    // their ESC [, all in one list in order of arrival. A control string cut by an ESC or a
    // silence is dropped, and that ESC starts the next key. The final byte R is shared by F3 and
    // the cursor position report: with row 1 the second number decides. Up to 16, which is 1 + 15
    // with all four modifier bits set, it is F3, and as Alt wins the code is 106; from 17 on it is
    // a report and gives no key.
    check({
        {"cursor style answer", {styleAnswer}, {}, {"1$r2 q"}},
        {"invalid-request answer", {"\x1bP0$r\x1b\\"}, {}, {"0$r"}},
        {"answer between typed keys",
         {"a" + styleAnswer + "\x1b[C "},
         {key('a'), ext(77), key(' ')},
         {"1$r2 q"}},
        {"answer split in every place",
         {"\x1b", "P", "1$", "r2 ", "q\x1b", "\\", "x"},
         {key('x')},
         {"1$r2 q"}},
        {"answer after a silence", {30ms, styleAnswer, 30ms}, {}, {"1$r2 q"}},
        {"answer just after a lone Esc", {"\x1b", 30ms, styleAnswer}, {key(27)}, {"1$r2 q"}},
        {"ESC inside a string cuts it and starts a key", {"\x1bP1$r\x1b[Dx"}, {ext(75), key('x')}},
        {"empty string", {"\x1bP\x1b\\x"}, {key('x')}, {""}},
        {"ESC at once after the opening starts a key", {"\x1bP\x1b[A"}, {ext(72)}},
        {"string cut short by silence", {"\x1bP1$r2", 30ms, "x"}, {key('x')}},
        {"Alt+Shift+P alone is still a key", {"\x1bP", 30ms}, {ext(25)}},
        {"overlong string skipped to its end",
         {"\x1bP" + std::string(100, 'z'), std::string(100, 'z') + "\x1b", "\\x"},
         {key('x')}},
        {"overlong string, then a key's ESC",
         {"\x1bP" + std::string(200, 'z') + "\x1b", "[A"},
         {ext(72)}},
        {"cursor position report", {"\x1b[24;80R", "\x1b[2;1R"}, {}},
        {"row 1 cursor position beyond the modifiers", {"\x1b[1;40R", "\x1b[1;17R"}, {}},
        {"F3 with the highest modifier", {"\x1b[1;16R"}, {ext(106)}},
        {"extended cursor position report", {"\x1b[?24;80;1R"}, {}},
        // The primary answer is kept whole, however long; the secondary
        // one (CSI > ... c) is dropped.
        {"device attributes, xterm's long form",
         {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "\x1b[>41;390;0c"},
         {},
         {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"}},
        {"device attributes, the long form in pieces",
         {"\x1b[?64;1;2;6;9;15;16;17;", "18;21;22;28c"},
         {},
         {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"}},
        {"device attributes split and mixed",
         {"b\x1b[?6", "4;1c", "c"},
         {key('b'), key('c')},
         {"\x1b[?64;1c"}},
        {"style answer, then device attributes",
         {styleAnswer + "\x1b[?1;2c"},
         {},
         {"1$r2 q", "\x1b[?1;2c"}},
        // The text area's sizes are kept whole; other window reports are dropped.
        {"window size reports",
         {"\x1b[8;25;80t", "\x1b[4;400;640t", "\x1b[1t", "\x1b[9;50;160t"},
         {},
         {"\x1b[8;25;80t", "\x1b[4;400;640t"}},
        {"a size report in pieces between keys",
         {"a\x1b[4;4", "75;724", "tb"},
         {key('a'), key('b')},
         {"\x1b[4;475;724t"}},
        {"status report", {"\x1b[0n"}, {}},
        {"mode report", {"\x1b[?1004;2$yx"}, {key('x')}},
        {"setting with an intermediate", {"\x1b[1 qx"}, {key('x')}},
        {"terminal parameters", {"\x1b[2;1;1;112;112;1;0x"}, {}},
        {"focus in and out", {"\x1b[I", "q", "\x1b[O"}, {key('q')}},
        {"private sequence of another final", {"\x1b[?1u"}, {}},
        {"report cut by a control byte", {"\x1b[?64;1\x03"}, {key(3)}},
        {"overlong report cut by a byte after its intermediates",
         {"\x1b[?64;" + std::string(30, '7') + "&&7c"},
         {key('7'), key('c')}},
        {"F3 with modifiers is still a key", {"\x1b[1;5R", "\x1b[R"}, {ext(96), ext(61)}},
    });
}

TEST(KeyDecoder, CursorStyleFromTheAnswer) {
    struct StyleCase {
        const char* body = "";
        std::optional<int> style;
    };
    // A body counts when it starts with 0$r or 1$r and ends with a blank and q. No number in
    // between means style 0, which is not the same as the empty optional for a body that is no
    // style answer. One or two digits are taken as they stand, so 12 comes through as 12 and the
    // caller has to judge its range; three digits are refused.
    const StyleCase cases[] = {
        {"1$r2 q", 2},  {"1$r0 q", 0}, {"1$r q", 0},     {"0$r4 q", 4},
        {"1$r6 q", 6},  {"0$r", {}},   {"1$r2 m", {}},   {"2$r2 q", {}},
        {"1$rx q", {}}, {"", {}},      {"1$r123 q", {}}, {"1$r12 q", 12},
    };
    for (const StyleCase& c : cases) {
        EXPECT_EQ(cursorStyleReport(c.body), c.style) << c.body;
    }
}

TEST(KeyDecoder, TextAreaSizeFromTheReport) {
    struct SizeCase {
        const char* answer = "";
        std::optional<TextAreaReport> size;
    };
    // The first member is true for a report that begins with 4, in pixels, and false for one that
    // begins with 8, in rows and columns; the height comes before the width in both. There must be
    // exactly three parameters, no question mark, and a final t. Zero sizes are passed on
    // unchanged, so a caller that divides by them must check first. The last rows are other
    // answers from the same list of device strings, and they must give no size.
    const SizeCase cases[] = {
        {"\x1b[4;475;724t", TextAreaReport{true, 475, 724}},
        {"\x1b[8;25;80t", TextAreaReport{false, 25, 80}},
        {"\x1b[4;0;0t", TextAreaReport{true, 0, 0}},
        {"\x1b[8;25t", {}},
        {"\x1b[8;25;80;1t", {}},
        {"\x1b[9;25;80t", {}},
        {"\x1b[?8;25;80t", {}},
        {"\x1b[8;25;80c", {}},
        {"\x1b[?64;1;2c", {}},
        {"1$r2 q", {}},
    };
    for (const SizeCase& c : cases) {
        // Adding 1 steps over the ESC at the front, so it is not printed raw. No answer in the
        // table is empty, so the pointer stays within its string.
        EXPECT_EQ(textAreaReport(c.answer), c.size) << c.answer + 1;
    }
}

TEST(KeyDecoder, Utf8CharactersAreOneKey) {
    // A character comes out when its last byte is in, as its code page 437 code: E2 94 90 is
    // U+2510, the corner, which is 191 there. A character the page does not have gives one
    // Unknown, however many bytes it took. The overlong C0 AF gives two, because C0 is refused by
    // itself and AF is then a stray continuation byte. An ASCII byte that cuts a character short
    // is not lost but follows the Unknown as its own key.
    check({
        {"e acute is code 130", {"\xc3\xa9"}, {key(130)}},
        {"box corner is code 191", {"\xe2\x94\x90"}, {key(191)}},
        {"block is code 219", {"\xe2\x96\x88"}, {key(219)}},
        {"split over reads", {"\xe2", "\x94", "\x90"}, {key(191)}},
        {"outside code page 437", {"\xe2\x82\xac"}, {Unknown}},
        {"four-byte character", {"\xf0\x9f\x98\x80"}, {Unknown}},
        {"cut short by ASCII",
         {"\xe2\x94"
          "a"},
         {Unknown, key('a')}},
        {"cut short by silence", {"\xe2\x94", 30ms}, {Unknown}},
        {"stray continuation byte",
         {"\x80"
          "a"},
         {Unknown, key('a')}},
        {"byte that cannot lead", {"\xff"}, {Unknown}},
        {"overlong form", {"\xc0\xaf"}, {Unknown, Unknown}},
    });
}

}  // namespace
}  // namespace cascadix
