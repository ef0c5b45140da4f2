// The key decoder's tables: terminal escape sequences in their xterm, VT220
// and Linux-console forms, Alt keys, and UTF-8 characters, folded into PC codes.
#include "key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "cp437.h"
#include "utf8.h"

namespace cascadix {
namespace {

constexpr char Esc = '\x1b';
// A sequence longer than this without a final byte is garbage: it gives one
// unknown key at once and the rest of it, up to its final byte, is skipped,
// so that nothing can make the decoder hold bytes without bound.
constexpr std::size_t MaxSequence = 32;

std::string ordinary(std::uint8_t code) {
    return std::string(1, static_cast<char>(code));
}
std::string extended(std::uint8_t scan) {
    std::string key(2, '\0');
    key[1] = static_cast<char>(scan);
    return key;
}

// The cursor and function keys, with their PC scan codes alone and with
// Shift, Ctrl and Alt.
enum class NamedKey { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, F1 };

struct ScanCodes {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<ScanCodes, 10> kNavigation{{
    {72, 72, 141, 152},  // Up
    {80, 80, 145, 160},  // Down
    {75, 75, 115, 155},  // Left
    {77, 77, 116, 157},  // Right
    {71, 71, 119, 151},  // Home
    {79, 79, 117, 159},  // End
    {73, 73, 132, 153},  // PgUp
    {81, 81, 118, 161},  // PgDn
    {82, 82, 146, 162},  // Ins
    {83, 83, 147, 163},  // Del
}};

// F1 to F12.
constexpr ScanCodes functionKey(int n) {
    if (n == 11) return {133, 135, 137, 139};
    if (n == 12) return {134, 136, 138, 140};
    const auto i = static_cast<std::uint8_t>(n - 1);
    return {static_cast<std::uint8_t>(59 + i), static_cast<std::uint8_t>(84 + i),
            static_cast<std::uint8_t>(94 + i), static_cast<std::uint8_t>(104 + i)};
}

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
std::string withModifier(ScanCodes codes, int modifier) {
    const int bits = modifier > 1 ? modifier - 1 : 0;
    if (bits & (2 | 8)) return extended(codes.alt);
    if (bits & 4) return extended(codes.ctrl);
    if (bits & 1) return extended(codes.shift);
    return extended(codes.plain);
}

std::string named(NamedKey key, int modifier) {
    return withModifier(kNavigation[static_cast<std::size_t>(key)], modifier);
}

std::string function(int n, int modifier) {
    return withModifier(functionKey(n), modifier);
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
    if (text.empty()) return p;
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

std::optional<std::string> letterKey(char final, int modifier) {
    switch (final) {
        case 'A':
            return named(NamedKey::Up, modifier);
        case 'B':
            return named(NamedKey::Down, modifier);
        case 'C':
            return named(NamedKey::Right, modifier);
        case 'D':
            return named(NamedKey::Left, modifier);
        case 'H':
            return named(NamedKey::Home, modifier);
        case 'F':
            return named(NamedKey::End, modifier);
        case 'P':
            return function(1, modifier);
        case 'Q':
            return function(2, modifier);
        case 'R':
            return function(3, modifier);
        case 'S':
            return function(4, modifier);
        default:
            return std::nullopt;
    }
}

// The VT220 "CSI number ~" keys.
std::optional<std::string> tildeKey(int number, int modifier) {
    switch (number) {
        case 1:
        case 7:
            return named(NamedKey::Home, modifier);
        case 2:
            return named(NamedKey::Insert, modifier);
        case 3:
            return named(NamedKey::Delete, modifier);
        case 4:
        case 8:
            return named(NamedKey::End, modifier);
        case 5:
            return named(NamedKey::PageUp, modifier);
        case 6:
            return named(NamedKey::PageDown, modifier);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return function(number - 10, modifier);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return function(number - 11, modifier);
        case 23:
        case 24:
            return function(number - 12, modifier);
        default:
            return std::nullopt;
    }
}

// A complete "ESC [ parameters intermediates final".
std::string csiKey(std::string_view parameters, std::string_view intermediates, char final) {
    const Parameters p = parseParameters(parameters);
    if (!p.valid || !intermediates.empty()) return extended(UnknownScanCode);
    if (final == 'Z') return extended(15);  // Shift+Tab
    if (final == '~') {
        if (auto key = tildeKey(p.get(0, 0), p.get(1, 1))) return *key;
        return extended(UnknownScanCode);
    }
    // "CSI 1 ; modifier final" or plain "CSI final".
    if (auto key = letterKey(final, p.get(1, 1))) return *key;
    return extended(UnknownScanCode);
}

// A complete "ESC O parameters final": cursor keys, F1 to F4, and the keypad
// in application mode.
std::string ss3Key(std::string_view parameters, char final) {
    const Parameters p = parseParameters(parameters);
    if (!p.valid) return extended(UnknownScanCode);
    if (auto key = letterKey(final, p.get(p.count > 0 ? p.count - 1 : 0, 1))) return *key;
    if (final == 'M') return ordinary(13);
    if (final >= 'p' && final <= 'y')
        return ordinary(static_cast<std::uint8_t>('0' + (final - 'p')));
    constexpr std::string_view keypad = "j*k+l,m-n.o/X=";
    for (std::size_t i = 0; i + 1 < keypad.size(); i += 2) {
        if (keypad[i] == final) return ordinary(static_cast<std::uint8_t>(keypad[i + 1]));
    }
    return extended(UnknownScanCode);
}

// Alt held with an ASCII key: the PC scan code of that key.
std::string altKey(std::uint8_t c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c - 'A' + 'a');
    constexpr std::string_view top = "qwertyuiop[]";     // scan codes 16 to 27
    constexpr std::string_view home = "asdfghjkl;'`";    // 30 to 41
    constexpr std::string_view bottom = "\\zxcvbnm,./";  // 43 to 53
    if (auto i = top.find(static_cast<char>(c)); i != std::string_view::npos)
        return extended(static_cast<std::uint8_t>(16 + i));
    if (auto i = home.find(static_cast<char>(c)); i != std::string_view::npos)
        return extended(static_cast<std::uint8_t>(30 + i));
    if (auto i = bottom.find(static_cast<char>(c)); i != std::string_view::npos)
        return extended(static_cast<std::uint8_t>(43 + i));
    if (c >= '1' && c <= '9') return extended(static_cast<std::uint8_t>(120 + (c - '1')));
    switch (c) {
        case '0':
            return extended(129);
        case '-':
            return extended(130);
        case '=':
            return extended(131);
        case 8:
        case 127:
            return extended(14);  // Alt+Backspace
        case 9:
            return extended(165);  // Alt+Tab
        case 13:
            return extended(28);  // Alt+Enter
        default:
            return extended(UnknownScanCode);
    }
}

// A typed character other than ASCII: its code page 437 code, when it has one.
std::string characterKey(char32_t cp) {
    if (const auto code = cp437Code(cp)) return ordinary(*code);
    return extended(UnknownScanCode);
}

// Outcome of looking at the start of the held bytes.
struct Step {
    std::size_t consumed = 0;  // 0: wait for more bytes
    std::string key;           // empty: the consumed bytes give no key
    // The rest of an overlong sequence follows: 1 parameters may still
    // come, 2 only intermediates.
    int skipRest = 0;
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
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
    scan.intermediatesAt = i;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
    if (i >= s.size()) return scan;
    if (s[i] >= 0x40 && s[i] <= 0x7E) {
        scan.final = i;
    } else {
        scan.broken = true;
        scan.brokenAt = i;
    }
    return scan;
}

Step decodeEscape(std::string_view s, bool timedOut) {
    if (s.size() == 1) return timedOut ? Step{1, ordinary(27)} : Step{};
    const char second = s[1];
    if (second == Esc) return {1, ordinary(27)};  // Esc, and a new sequence starts

    if (second == '[' || second == 'O') {
        // Linux console F1 to F5: ESC [ [ A to E.
        if (second == '[' && s.size() >= 3 && s[2] == '[') {
            if (s.size() == 3) return timedOut ? Step{3, extended(UnknownScanCode)} : Step{};
            if (s[3] >= 'A' && s[3] <= 'E') return {4, function(s[3] - 'A' + 1, 1)};
            return {4, extended(UnknownScanCode)};
        }
        const SequenceScan scan = scanSequence(s, 2);
        if (scan.broken) {
            if (scan.brokenAt == 2) return {2, altKey(static_cast<std::uint8_t>(second))};
            return {scan.brokenAt, extended(UnknownScanCode)};
        }
        if (scan.final == std::string_view::npos) {
            if (s.size() >= MaxSequence) {
                return {s.size(), extended(UnknownScanCode),
                        scan.intermediatesAt < s.size() ? 2 : 1};
            }
            if (!timedOut) return {};
            // Alt+[ and Alt+O are ESC and that letter, with nothing after.
            if (s.size() == 2) return {2, altKey(static_cast<std::uint8_t>(second))};
            return {s.size(), extended(UnknownScanCode)};
        }
        // Too long to be a key, however it ends; the same as when it arrives
        // in pieces and is skipped.
        if (scan.final >= MaxSequence) return {scan.final + 1, extended(UnknownScanCode)};
        const std::string_view parameters = s.substr(2, scan.intermediatesAt - 2);
        const std::string_view intermediates =
            s.substr(scan.intermediatesAt, scan.final - scan.intermediatesAt);
        const char final = s[scan.final];
        if (second == '[') return {scan.final + 1, csiKey(parameters, intermediates, final)};
        if (!intermediates.empty()) return {scan.final + 1, extended(UnknownScanCode)};
        return {scan.final + 1, ss3Key(parameters, final)};
    }

    // Alt and a key.
    const auto b = static_cast<std::uint8_t>(second);
    if (b < 0x80) return {2, altKey(b)};
    const Utf8Char c = decodeUtf8(s.substr(1));
    if (c.status == Utf8Status::Incomplete && !timedOut) return {};
    return {1 + c.length, extended(UnknownScanCode)};
}

Step decodeStep(std::string_view s, bool timedOut) {
    const auto b = static_cast<std::uint8_t>(s[0]);
    if (b == 0x1B) return decodeEscape(s, timedOut);
    if (b == 0x7F) return {1, ordinary(8)};  // DEL is Backspace
    if (b == 0x00) return {1, extended(3)};  // Ctrl+@, as on a PC
    if (b < 0x80) return {1, ordinary(b)};
    const Utf8Char c = decodeUtf8(s);
    if (c.status == Utf8Status::Incomplete && !timedOut) return {};
    if (c.status != Utf8Status::Complete) return {c.length, extended(UnknownScanCode)};
    return {c.length, characterKey(c.codePoint)};
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
    if (bytes.empty()) return;
    silence_ = Duration::zero();
    held_.append(bytes);
    decodeHeld(false);
}

void KeyDecoder::elapse(Duration silence) {
    if (!pending()) return;
    silence_ += silence;
    if (silence_ < EscapeDelay) return;
    skipping_ = Skipping::Nothing;  // the overlong sequence never ended; what comes next is new
    decodeHeld(true);
}

KeyDecoder::Duration KeyDecoder::untilResolved() const {
    return std::max(Duration::zero(), Duration(EscapeDelay) - silence_);
}

std::vector<std::string> KeyDecoder::takeKeys() {
    return std::exchange(keys_, {});
}

// Parameter bytes, then intermediate bytes, then the final byte, as a whole
// sequence is scanned; a byte that cannot be part of it ends the skip and is
// decoded as what it is.
void KeyDecoder::skipOverlong() {
    std::size_t at = 0;
    for (; at < held_.size(); ++at) {
        const char c = held_[at];
        if (skipping_ == Skipping::Parameters && c >= 0x30 && c <= 0x3F) continue;
        if (c >= 0x20 && c <= 0x2F) {
            skipping_ = Skipping::Intermediates;
            continue;
        }
        if (c >= 0x40 && c <= 0x7E) ++at;  // its final byte
        skipping_ = Skipping::Nothing;
        break;
    }
    held_.erase(0, at);
}

void KeyDecoder::decodeHeld(bool timedOut) {
    if (skipping_ != Skipping::Nothing) skipOverlong();
    std::size_t at = 0;
    while (at < held_.size()) {
        Step step = decodeStep(std::string_view(held_).substr(at), timedOut);
        if (step.consumed == 0) break;
        at += step.consumed;
        if (!step.key.empty()) keys_.push_back(std::move(step.key));
        if (step.skipRest != 0) {
            held_.erase(0, at);
            at = 0;
            skipping_ = step.skipRest == 1 ? Skipping::Parameters : Skipping::Intermediates;
            skipOverlong();
        }
    }
    held_.erase(0, at);
    if (!pending()) silence_ = Duration::zero();
}

}  // namespace cascadix
