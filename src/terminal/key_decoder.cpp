// The key decoder's tables: terminal escape sequences in their xterm, VT220
// and Linux-console forms, Alt keys, and UTF-8 characters, folded into PC codes.
#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "screen/cp437.h"
#include "screen/utf8.h"

namespace cascadix {
namespace {

constexpr char Esc = '\x1b';
// A sequence longer than this without a final byte is garbage: it gives one
// unknown key at once and the rest of it, up to its final byte, is skipped,
// so that nothing can make the decoder hold bytes without bound.
constexpr std::size_t MaxSequence = 32;
// A device control string longer than this is no answer the program asked
// for: it is skipped to its end and not kept.
constexpr std::size_t MaxDeviceString = 128;
// The string terminator after a device control string's body is ESC and this.
constexpr char StringTerminatorFinal = '\\';
// The final byte of the answer to a primary device attributes request.
constexpr char DeviceAttributesFinal = 'c';
// The final byte of window reports, and the first number of the two that
// give the text area's size: in pixels (height ; width) and in cells
// (rows ; columns).
constexpr char WindowReportFinal = 't';
constexpr int TextAreaPixelsReport = 4;
constexpr int TextAreaCellsReport = 8;

// One form a terminal sends for a named key.
template <typename Form>
struct Alias {
    Form form;
    NamedKey key;
};

// The final byte of "CSI final", "CSI 1 ; modifier final" and "SS3 final".
constexpr Alias<char> FinalLetters[] = {
    {'A', NamedKey::Up},   {'B', NamedKey::Down}, {'C', NamedKey::Right}, {'D', NamedKey::Left},
    {'H', NamedKey::Home}, {'F', NamedKey::End},  {'P', NamedKey::F1},    {'Q', NamedKey::F2},
    {'R', NamedKey::F3},   {'S', NamedKey::F4},
};

// The number of the VT220 "CSI number ~" and "CSI number ; modifier ~".
// Home and End have two numbers each; 16 and 22 are no key.
constexpr Alias<int> TildeNumbers[] = {
    {1, NamedKey::Home},   {2, NamedKey::Insert},   {3, NamedKey::Delete}, {4, NamedKey::End},
    {5, NamedKey::PageUp}, {6, NamedKey::PageDown}, {7, NamedKey::Home},   {8, NamedKey::End},
    {11, NamedKey::F1},    {12, NamedKey::F2},      {13, NamedKey::F3},    {14, NamedKey::F4},
    {15, NamedKey::F5},    {17, NamedKey::F6},      {18, NamedKey::F7},    {19, NamedKey::F8},
    {20, NamedKey::F9},    {21, NamedKey::F10},     {23, NamedKey::F11},   {24, NamedKey::F12},
};

// The last byte of the Linux console's "ESC [ [ letter".
constexpr Alias<char> LinuxConsoleLetters[] = {
    {'A', NamedKey::F1}, {'B', NamedKey::F2}, {'C', NamedKey::F3},
    {'D', NamedKey::F4}, {'E', NamedKey::F5},
};

template <typename Form, std::size_t N>
constexpr std::optional<NamedKey> aliasedKey(const Alias<Form> (&aliases)[N], Form form) {
    for (const Alias<Form>& alias : aliases) {
        if (alias.form == form) {
            return alias.key;
        }
    }
    return std::nullopt;
}

// The keypad in application mode: "SS3 final" for the character the key types.
struct KeypadFinal {
    char final;
    char typed;
};
constexpr KeypadFinal KeypadFinals[] = {
    {'M', '\r'}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'},
    {'n', '.'},  {'o', '/'}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'},
    {'t', '4'},  {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

// The key of a named key with xterm's modifier parameter,
// 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
PcKey named(NamedKey key, int modifier) {
    const int bits = modifier > 1 ? modifier - 1 : 0;
    return namedKey(key, heldModifier((bits & 1) != 0, (bits & 4) != 0, (bits & (2 | 8)) != 0));
}

// A form that the alias tables do not know is the unknown key.
PcKey named(std::optional<NamedKey> key, int modifier) {
    return key ? named(*key, modifier) : keys::Unknown;
}

// Parameters of a CSI or SS3 sequence: numbers separated by ';'.  Empty when
// a private marker or a sub-parameter makes them something we do not know.
struct Parameters {
    std::array<int, 4> values{};
    std::size_t count = 0;
    bool valid = true;
    int get(std::size_t i, int fallback) const {
        return i < count && values[i] > 0 ? values[i] : fallback;
    }
};

Parameters parseParameters(std::string_view text) {
    Parameters p;
    if (text.empty()) {
        return p;
    }
    p.count = 1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            int& v = p.values[p.count - 1];
            v = std::min(v * 10 + (c - '0'), 100000);
        } else if (c == ';' && p.count < p.values.size()) {
            ++p.count;
        } else {
            p.valid = false;
        }
    }
    return p;
}

// A CSI sequence whose parameters open with one of "<=>?" is private: keys
// never send one, a terminal's answers (device attributes, mode reports,
// extended cursor positions) and mouse reports do.
bool privateParameters(std::string_view parameters) {
    return !parameters.empty() && parameters[0] >= 0x3C && parameters[0] <= 0x3F;
}

// Final bytes that only a terminal's reports end with: window state and size
// ('t'), status ('n'), device attributes ('c'), terminal parameters ('x'),
// focus in and out ('I', 'O').
constexpr std::string_view ReportFinals = "tncxIO";

// "CSI row ; column R" reports the cursor position; F3 with a modifier is
// "CSI 1 ; modifier R".  A report of row 1 and a column up to 16 cannot be
// told from that key and counts as the key.
bool cursorPositionReport(const Parameters& p) {
    constexpr int HighestModifier = 16;
    if (p.count == 0) {
        return false;  // "CSI R", F3 in its old form
    }
    return !(p.count == 2 && p.values[0] == 1 && p.values[1] <= HighestModifier);
}

// A complete "ESC [ parameters intermediates final": a key, or nothing for a
// report.
std::optional<PcKey> csiKey(std::string_view parameters, std::string_view intermediates,
                            char final) {
    const Parameters p = parseParameters(parameters);
    // Mode and setting reports carry intermediates; no key does.
    if (privateParameters(parameters) || !intermediates.empty() ||
        ReportFinals.find(final) != std::string_view::npos ||
        (p.valid && final == 'R' && cursorPositionReport(p))) {
        return {};
    }
    if (!p.valid) {
        return keys::Unknown;
    }
    if (final == 'Z') {
        return keys::ShiftTab;
    }
    if (final == '~') {
        return named(aliasedKey(TildeNumbers, p.get(0, 0)), p.get(1, 1));
    }
    // "CSI 1 ; modifier final" or plain "CSI final".
    return named(aliasedKey(FinalLetters, final), p.get(1, 1));
}

// A complete "ESC O parameters final": cursor keys, F1 to F4, and the keypad
// in application mode.
PcKey ss3Key(std::string_view parameters, char final) {
    const Parameters p = parseParameters(parameters);
    if (!p.valid) {
        return keys::Unknown;
    }
    if (const auto key = aliasedKey(FinalLetters, final)) {
        return named(*key, p.get(p.count > 0 ? p.count - 1 : 0, 1));
    }
    for (const KeypadFinal& k : KeypadFinals) {
        if (k.final == final) {
            return PcKey::ordinary(static_cast<std::uint8_t>(k.typed));
        }
    }
    return keys::Unknown;
}

// A typed character other than ASCII: its code page 437 code, when it has one.
PcKey characterKey(char32_t cp) {
    if (const auto code = cp437Code(cp)) {
        return PcKey::ordinary(*code);
    }
    return keys::Unknown;
}

// Outcome of looking at the start of the held bytes.
struct Decoded {
    std::size_t consumed = 0;  // 0: wait for more bytes
    std::optional<PcKey> key;  // nothing: the consumed bytes give no key
    // Where the rest of an overlong sequence, still to come, is to be skipped from.
    SequenceSkip skipRest = SequenceSkip::Nothing;
    // The body of a complete device control string.
    std::optional<std::string_view> deviceString{};
};

// "ESC [" or "ESC O" and what follows, from `start` (the first byte after the
// introducer).  Returns the bytes of parameters and intermediates and where
// the final byte is; `final` is npos while the sequence is incomplete, and
// `broken` is set at a byte that cannot be part of a sequence.
struct SequenceScan {
    std::size_t final = std::string_view::npos;
    std::size_t intermediatesAt = 0;
    bool broken = false;
    std::size_t brokenAt = 0;
};

SequenceScan scanSequence(std::string_view s, std::size_t start) {
    SequenceScan scan;
    std::size_t i = start;
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) {
        ++i;
    }
    scan.intermediatesAt = i;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) {
        ++i;
    }
    if (i >= s.size()) {
        return scan;
    }
    if (s[i] >= 0x40 && s[i] <= 0x7E) {
        scan.final = i;
    } else {
        scan.broken = true;
        scan.brokenAt = i;
    }
    return scan;
}

// "ESC P body ESC \\": a device control string, the form of a terminal's
// answers to requests for its settings.  Never a key; the body of one that
// ends properly is kept.  An ESC that does not end the body cuts the string
// short and starts a new sequence.
Decoded decodeDeviceString(std::string_view s, bool timedOut) {
    const std::size_t end = s.find(Esc, 2);
    if (end == std::string_view::npos || end + 1 == s.size()) {
        if (s.size() >= MaxDeviceString) {
            return {end == std::string_view::npos ? s.size() : end, {}, SequenceSkip::String};
        }
        if (!timedOut) {
            return {};
        }
        if (s.size() == 2) {
            return {2, altKey('P')};  // Alt+Shift+P, with nothing after
        }
        return {s.size(), {}};  // an answer cut short: dropped
    }
    if (s[end + 1] != StringTerminatorFinal) {
        return {end, {}};
    }
    Decoded string{end + 2, {}};
    if (end + 2 <= MaxDeviceString) {
        string.deviceString = s.substr(2, end - 2);
    }
    return string;
}

Decoded decodeEscape(std::string_view s, bool timedOut) {
    if (s.size() == 1) {
        return timedOut ? Decoded{1, keys::Esc} : Decoded{};
    }
    const char second = s[1];
    if (second == Esc) {
        return {1, keys::Esc};  // Esc, and a new sequence starts
    }

    if (second == 'P') {
        return decodeDeviceString(s, timedOut);
    }

    if (second == '[' || second == 'O') {
        // Linux console F1 to F5: ESC [ [ A to E.
        if (second == '[' && s.size() >= 3 && s[2] == '[') {
            if (s.size() == 3) {
                return timedOut ? Decoded{3, keys::Unknown} : Decoded{};
            }
            return {4, named(aliasedKey(LinuxConsoleLetters, s[3]), 1)};
        }
        const SequenceScan scan = scanSequence(s, 2);
        // A terminal's answers with private parameters may list more than a
        // key ever holds (device attributes name every feature): they may be
        // as long as a device control string.
        const bool answer = second == '[' && s.size() > 2 && s[2] == '?';
        const std::size_t longest = answer ? MaxDeviceString : MaxSequence;
        // Reports are dropped whole, however long and however they end.
        const std::optional<PcKey> garbage = second == '[' && privateParameters(s.substr(2))
                                                 ? std::nullopt
                                                 : std::optional<PcKey>(keys::Unknown);
        if (scan.broken) {
            if (scan.brokenAt == 2) {
                return {2, altKey(static_cast<std::uint8_t>(second))};
            }
            return {scan.brokenAt, garbage};
        }
        if (scan.final == std::string_view::npos) {
            if (s.size() >= longest) {
                return {s.size(), garbage,
                        scan.intermediatesAt < s.size() ? SequenceSkip::Intermediates
                                                        : SequenceSkip::Parameters};
            }
            if (!timedOut) {
                return {};
            }
            // Alt+[ and Alt+O are ESC and that letter, with nothing after.
            if (s.size() == 2) {
                return {2, altKey(static_cast<std::uint8_t>(second))};
            }
            return {s.size(), garbage};
        }
        // Too long to be a key, however it ends; the same as when it arrives
        // in pieces and is skipped.
        if (scan.final >= longest) {
            return {scan.final + 1, garbage};
        }
        const std::string_view parameters = s.substr(2, scan.intermediatesAt - 2);
        const std::string_view intermediates =
            s.substr(scan.intermediatesAt, scan.final - scan.intermediatesAt);
        const char final = s[scan.final];
        if (answer && final == DeviceAttributesFinal && intermediates.empty()) {
            Decoded attributes{scan.final + 1, {}};
            attributes.deviceString = s.substr(0, scan.final + 1);
            return attributes;
        }
        if (second == '[' && final == WindowReportFinal && intermediates.empty() &&
            textAreaReport(s.substr(0, scan.final + 1))) {
            Decoded size{scan.final + 1, {}};
            size.deviceString = s.substr(0, scan.final + 1);
            return size;
        }
        if (second == '[') {
            return {scan.final + 1, csiKey(parameters, intermediates, final)};
        }
        if (!intermediates.empty()) {
            return {scan.final + 1, keys::Unknown};
        }
        return {scan.final + 1, ss3Key(parameters, final)};
    }

    // Alt and a key arrive as ESC and the key's character; a PC gives the
    // key's scan code.
    const auto b = static_cast<std::uint8_t>(second);
    if (b < 0x80) {
        return {2, altKey(b)};
    }
    const Utf8Char c = decodeUtf8(s.substr(1));
    if (c.status == Utf8Status::Incomplete && !timedOut) {
        return {};
    }
    return {1 + c.length, keys::Unknown};
}

Decoded decodeFront(std::string_view s, bool timedOut) {
    const auto b = static_cast<std::uint8_t>(s[0]);
    if (b == 0x1B) {
        return decodeEscape(s, timedOut);
    }
    if (b < 0x80) {
        return {1, typedKey(b)};
    }
    const Utf8Char c = decodeUtf8(s);
    if (c.status == Utf8Status::Incomplete && !timedOut) {
        return {};
    }
    if (c.status != Utf8Status::Complete) {
        return {c.length, keys::Unknown};
    }
    return {c.length, characterKey(c.codePoint)};
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    silence_ = Duration::zero();
    held_.append(bytes);
    decodeHeld(false);
}

void KeyDecoder::elapse(Duration silence) {
    if (!pending()) {
        return;
    }
    silence_ += silence;
    if (silence_ < EscapeDelay) {
        return;
    }
    if (skipping_ == SequenceSkip::String) {
        held_.clear();  // the ESC of a terminator that never came
    }
    skipping_ = SequenceSkip::Nothing;  // the overlong sequence never ended; what comes next is new
    decodeHeld(true);
}

KeyDecoder::Duration KeyDecoder::untilResolved() const {
    return std::max(Duration::zero(), Duration(EscapeDelay) - silence_);
}

std::vector<PcKey> KeyDecoder::takeKeys() {
    return std::exchange(keys_, {});
}

std::vector<std::string> KeyDecoder::takeDeviceStrings() {
    return std::exchange(deviceStrings_, {});
}

bool deviceAttributesReport(std::string_view answer) {
    return answer.starts_with("\x1b[?") && answer.ends_with(DeviceAttributesFinal);
}

std::optional<TextAreaReport> textAreaReport(std::string_view answer) {
    constexpr std::string_view Introducer = "\x1b[";
    if (!answer.starts_with(Introducer) || !answer.ends_with(WindowReportFinal)) {
        return std::nullopt;
    }
    const std::string_view numbers =
        answer.substr(Introducer.size(), answer.size() - Introducer.size() - 1);
    if (numbers.empty() || !std::all_of(numbers.begin(), numbers.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == ';';
        })) {
        return std::nullopt;
    }
    const Parameters p = parseParameters(numbers);
    if (!p.valid || p.count != 3 ||
        (p.values[0] != TextAreaPixelsReport && p.values[0] != TextAreaCellsReport)) {
        return std::nullopt;
    }
    return TextAreaReport{p.values[0] == TextAreaPixelsReport, p.values[1], p.values[2]};
}

std::optional<int> cursorStyleReport(std::string_view deviceString) {
    // xterm answers a valid request with 1, as the VT520's own manual has it
    // the other way round; the setting's form tells an answer apart either way.
    constexpr std::string_view Answer = "$r";
    constexpr std::string_view Setting = " q";
    if (deviceString.size() < 1 + Answer.size() + Setting.size() ||
        (deviceString[0] != '0' && deviceString[0] != '1') ||
        deviceString.substr(1, Answer.size()) != Answer || !deviceString.ends_with(Setting)) {
        return std::nullopt;
    }
    const std::string_view digits = deviceString.substr(
        1 + Answer.size(), deviceString.size() - 1 - Answer.size() - Setting.size());
    if (digits.empty()) {
        return 0;  // "CSI SP q" is style 0
    }
    if (digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(std::string(digits));
}

// Parameter bytes, then intermediate bytes, then the final byte, as a whole
// sequence is scanned; a byte that cannot be part of it ends the skip and is
// decoded as what it is.
void KeyDecoder::skipOverlong() {
    std::size_t at = 0;
    if (skipping_ == SequenceSkip::String) {
        // To the string terminator, or to an ESC that starts something new.
        for (; at < held_.size(); ++at) {
            if (held_[at] != Esc) {
                continue;
            }
            if (at + 1 == held_.size()) {
                break;  // the terminator may be cut between two reads
            }
            skipping_ = SequenceSkip::Nothing;
            if (held_[at + 1] == StringTerminatorFinal) {
                at += 2;
            }
            break;
        }
        held_.erase(0, at);
        return;
    }
    for (; at < held_.size(); ++at) {
        const char c = held_[at];
        if (skipping_ == SequenceSkip::Parameters && c >= 0x30 && c <= 0x3F) {
            continue;
        }
        if (c >= 0x20 && c <= 0x2F) {
            skipping_ = SequenceSkip::Intermediates;
            continue;
        }
        if (c >= 0x40 && c <= 0x7E) {
            ++at;  // its final byte
        }
        skipping_ = SequenceSkip::Nothing;
        break;
    }
    held_.erase(0, at);
}

void KeyDecoder::decodeHeld(bool timedOut) {
    if (skipping_ != SequenceSkip::Nothing) {
        skipOverlong();
    }
    std::size_t at = 0;
    while (skipping_ == SequenceSkip::Nothing && at < held_.size()) {
        Decoded next = decodeFront(std::string_view(held_).substr(at), timedOut);
        if (next.consumed == 0) {
            break;
        }
        at += next.consumed;
        if (next.key) {
            keys_.push_back(*next.key);
        }
        if (next.deviceString) {
            deviceStrings_.emplace_back(*next.deviceString);
        }
        if (next.skipRest != SequenceSkip::Nothing) {
            // It took every byte held, but for an ESC at the end that may
            // open the terminator: the skip goes on from the next bytes.
            skipping_ = next.skipRest;
        }
    }
    held_.erase(0, at);
}

}  // namespace cascadix
